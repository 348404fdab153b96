// A cursor over one small XML document, the way the project records are read and written:
// a current element on a level, and a current child below it. Searches move forward only and a
// failed search leaves the position where it was, so elements are expected in a given order.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

class CXmlCursor {
public:
    CXmlCursor();

    // Parses a UTF-8 text; false when it is not well-formed. The cursor then stands before the
    // root. Line ends and white space in texts are kept as stored. Everything read from the
    // document is well-formed UTF-8: malformed bytes of the text are repaired as RepairUtf8
    // does, and a character reference to no character (&#0;, a surrogate, above U+10FFFF, or a
    // number too long for any) reads as one U+FFFD.
    bool SetDoc(std::string_view text);
    // SetDoc without a copy of the text: the document is built inside `text`, which is
    // overwritten and must stay alive, unchanged, as long as the cursor reads from it. (A text
    // that needs the repairs above is parsed from a repaired copy instead.)
    bool SetDocInPlace(std::span<char> text);

    // The whole document as text, without XML declaration or indentation.
    std::string GetDoc() const;

    // The next element of the name on the current level after the current element (on the top
    // level: the root). On failure the position stays.
    bool FindElem(std::string_view name);
    // The next child of the current element with the name, after the current child. Without a
    // current element the first element of the level becomes current first.
    bool FindChildElem(std::string_view name);
    // The current child becomes the current element; its children form the new level.
    bool IntoElem();
    // Back to the level above; the element left becomes the current child again.
    bool OutOfElem();
    // Number of children of the current element with the name.
    std::size_t CountChildElems(std::string_view name) const;
    void ResetChildPos();
    void ResetMainPos();

    bool HasElem() const { return static_cast<bool>(m_main); }
    bool HasChildElem() const { return static_cast<bool>(m_child); }

    // The text of the element: all its text and CDATA children, entities decoded.
    std::string GetData() const;
    std::string GetChildData() const;
    // An attribute's value; an empty text when it is missing.
    std::string GetAttrib(std::string_view name) const;
    std::string GetChildAttrib(std::string_view name) const;
    // Several attributes in one pass over them: each string gets the value GetAttrib or
    // GetChildAttrib would give for its name. Names and strings must be distinct.
    void GetAttribs(std::initializer_list<std::pair<std::string_view, std::string*>> wanted) const;
    void GetChildAttribs(std::initializer_list<std::pair<std::string_view, std::string*>> wanted) const;
    // The child element with everything inside it, as a document of its own.
    std::string GetChildSubDoc() const;

    // Writing: a new element after the last one of the current level (on the top level only one
    // root), or a new last child of the current element; each becomes current.
    bool AddElem(std::string_view name, std::string_view data = {});
    bool AddChildElem(std::string_view name, std::string_view data = {});
    bool SetAttrib(std::string_view name, std::string_view value);
    bool SetAttrib(std::string_view name, int value);
    bool SetChildAttrib(std::string_view name, std::string_view value);
    bool SetChildAttrib(std::string_view name, int value);

private:
    // The cursor after a parse: at the top level, nothing current; an empty document on failure.
    bool TakeParseResult(const pugi::xml_parse_result& result);
    // SetDoc of a text that pugixml would not read into well-formed UTF-8 as it is.
    bool SetAusgebessertDoc(std::string_view text);

    pugi::xml_document m_doc;
    pugi::xml_node m_parent; // the level: parent of the current element
    pugi::xml_node m_main;   // current element, or null before the first search
    pugi::xml_node m_child;  // current child of m_main, or null
};
