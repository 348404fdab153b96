#include "foundation/XmlCursor.h"


namespace {

// Entities and CDATA as XML has them; line ends, attribute white space and blank texts are kept
// as stored, so that a value reads back exactly as it was written.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata;

bool IsElementNamed(const pugi::xml_node& node, std::string_view name)
{
    return node.type() == pugi::node_element && name == node.name();
}

pugi::xml_node NextElementNamed(pugi::xml_node from, std::string_view name)
{
    for (; from; from = from.next_sibling())
        if (IsElementNamed(from, name)) return from;
    return {};
}

std::string TextOf(const pugi::xml_node& element)
{
    std::string text;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    return text;
}

std::string AttributeOf(const pugi::xml_node& element, std::string_view name)
{
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        if (name == a.name()) return a.value();
    return {};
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
    const pugi::xml_parse_result result =
        m_doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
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
    pugi::xml_node found = NextElementNamed(m_main ? m_main.next_sibling() : m_parent.first_child(), name);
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
    pugi::xml_node found = NextElementNamed(m_child ? m_child.next_sibling() : m_main.first_child(), name);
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
