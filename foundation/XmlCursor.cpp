#include "foundation/XmlCursor.h"

#include <algorithm>
#include <cstdint>

#include "foundation/Codepage.h"

namespace {

// Entities and CDATA as XML has them; line ends, attribute white space and blank texts are kept
// as stored, so that a value reads back exactly as it was written.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata;

// A character reference where pugixml decodes one: "&#x" hex digits ";" or "&#" decimal digits
// ";" ('X' and empty digits it leaves as text). pugixml writes U+0000 as the end of the text,
// surrogates and numbers above U+10FFFF as bytes that are no UTF-8, and reduces longer numbers
// modulo 2^32, so that one may even come out as a letter.
struct Referenz {
    std::size_t laenge = 0; // 0: no character reference here
    bool gueltig = true;    // names a character
};

Referenz ReferenzAt(std::string_view text, std::size_t pos)
{
    std::size_t i = pos + 1; // after the '&'
    if (i >= text.size() || text[i] != '#') return {};
    const bool hex = ++i < text.size() && text[i] == 'x';
    if (hex) ++i;
    const std::size_t ziffern = i;
    std::uint32_t wert = 0; // stops growing above U+10FFFF
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const char klein = static_cast<char>(c | 0x20);
        std::uint32_t ziffer = 0;
        if (c >= '0' && c <= '9') ziffer = static_cast<std::uint32_t>(c - '0');
        else if (hex && klein >= 'a' && klein <= 'f') ziffer = static_cast<std::uint32_t>(klein - 'a' + 10);
        else break;
        wert = std::min<std::uint32_t>(wert * (hex ? 16 : 10) + ziffer, 0x110000);
    }
    if (i == ziffern || i == text.size() || text[i] != ';') return {};
    return {i + 1 - pos, wert != 0 && wert <= 0x10FFFF && (wert < 0xD800 || wert > 0xDFFF)};
}

// Whether pugixml reads the text as it is into well-formed UTF-8. A reference to no character
// anywhere counts, even in CDATA or a comment, where it is no reference: that is rare, and
// Ausgebessert then looks closer.
bool Einwandfrei(std::string_view text)
{
    if (!IsValidUtf8(text)) return false;
    for (std::size_t pos = text.find('&'); pos != std::string_view::npos; pos = text.find('&', pos + 1))
        if (!ReferenzAt(text, pos).gueltig) return false;
    return true;
}

// The text with malformed UTF-8 repaired and every character reference to no character replaced
// by U+FFFD, in texts and attribute values only, where pugixml decodes references. Where those
// are is left to pugixml itself: parsed in place without decoding, each value is the stretch of
// the text it stands on.
std::string Ausgebessert(std::string_view text, unsigned parseOptions)
{
    const std::string utf8 = IsValidUtf8(text) ? std::string(text) : RepairUtf8(text);
    std::string kopie = utf8;
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(kopie.data(), kopie.size(), parseOptions & ~pugi::parse_escapes, pugi::encoding_utf8))
        return utf8; // not well-formed: the real parse fails as well

    std::string aus;
    std::size_t kopiert = 0;
    const auto bessereAus = [&](const char* wert) {
        if (wert < kopie.data() || wert >= kopie.data() + kopie.size()) return; // an empty value
        const std::size_t anfang = static_cast<std::size_t>(wert - kopie.data());
        const std::string_view stueck(utf8.data() + anfang, std::char_traits<char>::length(wert));
        for (std::size_t pos = stueck.find('&'); pos != std::string_view::npos; pos = stueck.find('&', pos + 1)) {
            const Referenz referenz = ReferenzAt(stueck, pos);
            if (referenz.gueltig) continue;
            aus.append(utf8, kopiert, anfang + pos - kopiert);
            aus += "\xEF\xBF\xBD";
            kopiert = anfang + pos + referenz.laenge;
        }
    };
    // Document order without recursion: a document may nest deeper than the stack allows.
    for (pugi::xml_node n = doc.first_child(); n;) {
        if (n.type() == pugi::node_pcdata) bessereAus(n.value());
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) bessereAus(a.value());
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) n = n.parent();
        if (n) n = n.next_sibling();
    }
    aus.append(utf8, kopiert);
    return aus;
}

// Whether a node or attribute name equals `wanted`, without measuring the name first.
bool NameIs(const char* name, std::string_view wanted)
{
    for (const char c : wanted) {
        if (*name != c || c == '\0') return false;
        ++name;
    }
    return *name == '\0';
}

bool IsElementNamed(const pugi::xml_node& node, std::string_view name)
{
    return node.type() == pugi::node_element && NameIs(node.name(), name);
}

// The first element with the name among `from` and its following siblings. (A null node is
// no element, so the test for the end comes second: one call less per element found.)
pugi::xml_node ElementFrom(pugi::xml_node from, std::string_view name)
{
    for (;; from = from.next_sibling()) {
        if (IsElementNamed(from, name)) return from;
        if (!from) return {};
    }
}

// The next element with the name after `node` on its level.
pugi::xml_node ElementAfter(const pugi::xml_node& node, std::string_view name)
{
    return ElementFrom(node.next_sibling(), name);
}

// The first child element of `parent` with the name.
pugi::xml_node FirstElement(const pugi::xml_node& parent, std::string_view name)
{
    return ElementFrom(parent.first_child(), name);
}

std::string TextOf(const pugi::xml_node& element)
{
    std::string text;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        const pugi::xml_node_type type = n.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) text += n.value();
    }
    return text;
}

std::string AttributeOf(const pugi::xml_node& element, std::string_view name)
{
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        if (NameIs(a.name(), name)) return a.value();
    return {};
}

// Each string gets the value AttributeOf would give for its name, in one pass over the
// attributes instead of one per name.
void AttributesOf(const pugi::xml_node& element, std::initializer_list<std::pair<std::string_view, std::string*>> wanted)
{
    const auto* const begin = wanted.begin();
    const std::size_t count = std::min<std::size_t>(wanted.size(), 32);
    std::uint32_t open = count == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << count) - 1; // names not met yet
    std::size_t expected = 0; // attributes mostly come in the order asked for
    for (pugi::xml_attribute a = element.first_attribute(); a && open != 0; a = a.next_attribute()) {
        const char* name = a.name();
        std::size_t i = expected;
        if (i >= count || (open >> i & 1) == 0 || !NameIs(name, begin[i].first)) {
            for (i = 0; i < count; ++i)
                if ((open >> i & 1) != 0 && NameIs(name, begin[i].first)) break;
            if (i == count) continue;
        }
        begin[i].second->assign(a.value()); // the first attribute of a name counts
        open &= ~(std::uint32_t{1} << i);
        expected = i + 1;
    }
    for (std::size_t i = 0; i < count; ++i)
        if ((open >> i & 1) != 0) begin[i].second->clear();
    for (std::size_t i = count; i < wanted.size(); ++i) *begin[i].second = AttributeOf(element, begin[i].first);
}

bool SetAttributeOf(pugi::xml_node element, std::string_view name, std::string_view value)
{
    if (!element) return false;
    const std::string key(name);
    pugi::xml_attribute a = element.attribute(key.c_str());
    if (!a) a = element.append_attribute(key.c_str());
    return a.set_value(value.data(), value.size());
}

pugi::xml_node AppendElement(pugi::xml_node parent, std::string_view name, std::string_view data)
{
    pugi::xml_node e = parent.append_child(std::string(name).c_str());
    if (e && !data.empty()) e.append_child(pugi::node_pcdata).set_value(data.data(), data.size());
    return e;
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

constexpr unsigned kWriteOptions = pugi::format_raw | pugi::format_no_declaration;

} // namespace

CXmlCursor::CXmlCursor() : m_parent(m_doc) {}

bool CXmlCursor::SetDoc(std::string_view text)
{
    if (!Einwandfrei(text)) return SetAusgebessertDoc(text);
    return TakeParseResult(m_doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8));
}

bool CXmlCursor::SetDocInPlace(std::span<char> text)
{
    if (!Einwandfrei({text.data(), text.size()})) return SetAusgebessertDoc({text.data(), text.size()});
    return TakeParseResult(m_doc.load_buffer_inplace(text.data(), text.size(), kParseOptions, pugi::encoding_utf8));
}

bool CXmlCursor::SetAusgebessertDoc(std::string_view text)
{
    const std::string ausgebessert = Ausgebessert(text, kParseOptions);
    return TakeParseResult(m_doc.load_buffer(ausgebessert.data(), ausgebessert.size(), kParseOptions, pugi::encoding_utf8));
}

bool CXmlCursor::TakeParseResult(const pugi::xml_parse_result& result)
{
    m_parent = m_doc;
    m_main = m_child = pugi::xml_node();
    if (!result) {
        m_doc.reset();
        return false;
    }
    return true;
}

std::string CXmlCursor::GetDoc() const
{
    StringWriter writer;
    m_doc.save(writer, "", kWriteOptions, pugi::encoding_utf8);
    return writer.text;
}

bool CXmlCursor::FindElem(std::string_view name)
{
    pugi::xml_node found = m_main ? ElementAfter(m_main, name) : FirstElement(m_parent, name);
    if (!found) return false;
    m_main = found;
    m_child = pugi::xml_node();
    return true;
}

bool CXmlCursor::FindChildElem(std::string_view name)
{
    if (!m_main) {
        pugi::xml_node first = m_parent.first_child();
        while (first && first.type() != pugi::node_element) first = first.next_sibling();
        if (!first) return false;
        m_main = first;
        m_child = pugi::xml_node();
    }
    pugi::xml_node found = m_child ? ElementAfter(m_child, name) : FirstElement(m_main, name);
    if (!found) return false;
    m_child = found;
    return true;
}

bool CXmlCursor::IntoElem()
{
    if (!m_child) return false;
    m_parent = m_main;
    m_main = m_child;
    m_child = pugi::xml_node();
    return true;
}

bool CXmlCursor::OutOfElem()
{
    if (m_parent == m_doc) return false;
    m_child = m_main;
    m_main = m_parent;
    m_parent = m_parent.parent();
    return true;
}

std::size_t CXmlCursor::CountChildElems(std::string_view name) const
{
    std::size_t count = 0;
    if (m_main)
        for (pugi::xml_node n = FirstElement(m_main, name); n; n = ElementAfter(n, name))
            ++count;
    return count;
}

void CXmlCursor::ResetChildPos() { m_child = pugi::xml_node(); }

void CXmlCursor::ResetMainPos()
{
    m_main = pugi::xml_node();
    m_child = pugi::xml_node();
}

std::string CXmlCursor::GetData() const { return TextOf(m_main); }
std::string CXmlCursor::GetChildData() const { return TextOf(m_child); }
std::string CXmlCursor::GetAttrib(std::string_view name) const { return AttributeOf(m_main, name); }
std::string CXmlCursor::GetChildAttrib(std::string_view name) const { return AttributeOf(m_child, name); }

void CXmlCursor::GetAttribs(std::initializer_list<std::pair<std::string_view, std::string*>> wanted) const
{
    AttributesOf(m_main, wanted);
}

void CXmlCursor::GetChildAttribs(std::initializer_list<std::pair<std::string_view, std::string*>> wanted) const
{
    AttributesOf(m_child, wanted);
}

std::string CXmlCursor::GetChildSubDoc() const
{
    if (!m_child) return {};
    StringWriter writer;
    m_child.print(writer, "", kWriteOptions, pugi::encoding_utf8);
    return writer.text;
}

bool CXmlCursor::AddElem(std::string_view name, std::string_view data)
{
    if (m_parent == m_doc && m_doc.document_element()) return false; // one root only
    pugi::xml_node e = AppendElement(m_parent, name, data);
    if (!e) return false;
    m_main = e;
    m_child = pugi::xml_node();
    return true;
}

bool CXmlCursor::AddChildElem(std::string_view name, std::string_view data)
{
    if (!m_main) return false;
    pugi::xml_node e = AppendElement(m_main, name, data);
    if (!e) return false;
    m_child = e;
    return true;
}

bool CXmlCursor::SetAttrib(std::string_view name, std::string_view value) { return SetAttributeOf(m_main, name, value); }
bool CXmlCursor::SetAttrib(std::string_view name, int value) { return SetAttrib(name, std::to_string(value)); }
bool CXmlCursor::SetChildAttrib(std::string_view name, std::string_view value) { return SetAttributeOf(m_child, name, value); }
bool CXmlCursor::SetChildAttrib(std::string_view name, int value) { return SetChildAttrib(name, std::to_string(value)); }
