/*
 * Checks CXmlCursor, which keeps one current element and one current child position in a parsed
 * document. Searches move forward from the last match and keep the position when they fail,
 * IntoElem and OutOfElem change the level, and the getters read text and attributes of the current
 * element or child. Documents are given either copied through SetDoc or parsed from the caller's
 * string through SetDocInPlace. Character references to no character and malformed UTF-8 bytes are
 * expected to read as U+FFFD. The last test builds a document with the Add and Set calls and reads
 * it back with a second cursor.
 */
#include "foundation/XmlCursor.h"

#include "foundation/Codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlCursor, SearchesMoveForwardAndAFailedSearchKeepsThePosition)
{
    CXmlCursor xml;
    ASSERT_TRUE(xml.SetDoc("<r><a>1</a><b>2</b><a>3</a><c>4</c></r>"));
    // A failed FindElem on a name that is not the root sets no position, so the FindElem("r") that
    // follows still finds the root.
    EXPECT_FALSE(xml.FindElem("x"));
    ASSERT_TRUE(xml.FindElem("r"));
    ASSERT_TRUE(xml.FindChildElem("b"));
    EXPECT_FALSE(xml.FindChildElem("b")); // no second b: still on the first
    EXPECT_EQ(xml.GetChildData(), "2");
    ASSERT_TRUE(xml.FindChildElem("a")); // the a after b, not the one before
    EXPECT_EQ(xml.GetChildData(), "3");
    // After the second a, the b lies behind the child position, so it is not found again, while c
    // after it still is.
    EXPECT_FALSE(xml.FindChildElem("b"));
    ASSERT_TRUE(xml.FindChildElem("c"));
    // ResetChildPos puts the child position back before the first child, so the next search for a
    // finds the first a, whose data is 1.
    xml.ResetChildPos();
    ASSERT_TRUE(xml.FindChildElem("a"));
    EXPECT_EQ(xml.GetChildData(), "1");
}

TEST(XmlCursor, StepsIntoAndOutOfElements)
{
    CXmlCursor xml;
    ASSERT_TRUE(xml.SetDoc("<r><d><x k='v'>in</x></d><e>after</e></r>"));
    ASSERT_TRUE(xml.FindChildElem("d")); // finds the root first
    // At the top level there is no parent element to step out to, so OutOfElem fails.
    EXPECT_FALSE(xml.OutOfElem());
    // IntoElem makes the current child d the current element, so the child searches that follow
    // look inside d.
    ASSERT_TRUE(xml.IntoElem());
    ASSERT_TRUE(xml.FindChildElem("x"));
    EXPECT_EQ(xml.GetChildAttrib("k"), "v");
    EXPECT_EQ(xml.GetChildAttrib("missing"), "");
    // OutOfElem makes d the current child of r again instead of resetting the child position.
    ASSERT_TRUE(xml.OutOfElem());
    ASSERT_TRUE(xml.FindChildElem("e")); // continues after d
    EXPECT_EQ(xml.GetChildData(), "after");
    // The expression must be false: e holds only text and no element, so at most one of the two
    // steps can succeed.
    EXPECT_FALSE(xml.IntoElem() && xml.IntoElem());
}

TEST(XmlCursor, TextJoinsTextAndCdataWithEntitiesDecoded)
{
    CXmlCursor xml;
    // One text mixes the predefined entities, a decimal reference, a CDATA section, a CRLF and an
    // empty child i; the expected data drops i's tag but keeps the text on both sides of it.
    ASSERT_TRUE(xml.SetDoc("<r><t>a &lt;b&gt; &amp; &#228;<![CDATA[<raw> &amp;]]>\r\nz<i/>!</t><w>  </w></r>"));
    ASSERT_TRUE(xml.FindElem("r"));
    ASSERT_TRUE(xml.FindChildElem("t"));
    // &#228; comes out as its two UTF-8 bytes C3 A4, the CDATA content is kept raw with its &amp;
    // undecoded, and the CRLF is kept rather than turned into a single line feed.
    EXPECT_EQ(xml.GetChildData(), "a <b> & \xC3\xA4<raw> &amp;\r\nz!");
    ASSERT_TRUE(xml.FindChildElem("w"));
    EXPECT_EQ(xml.GetChildData(), "  "); // blanks are a value, not formatting
}

TEST(XmlCursor, SeveralAttributesReadInOnePass)
{
    CXmlCursor xml;
    // Both r's a and k's x appear twice, so the expected values show which duplicate a read
    // returns.
    ASSERT_TRUE(xml.SetDoc("<r a='1' b='2' a='3' c='&lt;'><k y='Y' x='X' x='Z'/><k/></r>"));
    ASSERT_TRUE(xml.FindElem("r"));
    // Each target starts as "alt", so the result "12<" shows that a name absent from the element
    // overwrites its target with an empty string.
    std::string a = "alt", b = "alt", c = "alt", missing = "alt";
    // The requests come in another order than the attributes in the tag, so the lookup goes by
    // name, not by position.
    xml.GetAttribs({{"c", &c}, {"a", &a}, {"fehlt", &missing}, {"b", &b}});
    EXPECT_EQ(a + b + c + missing, "12<"); // the first of two equal names, as GetAttrib gives
    EXPECT_EQ(a, xml.GetAttrib("a"));

    ASSERT_TRUE(xml.FindChildElem("k"));
    std::string x, y;
    xml.GetChildAttribs({{"x", &x}, {"y", &y}});
    EXPECT_EQ(x + y, "XY");
    ASSERT_TRUE(xml.FindChildElem("k"));
    // The second k has no attributes, so x and y, still holding X and Y from the first call, are
    // both cleared.
    xml.GetChildAttribs({{"x", &x}, {"y", &y}});
    EXPECT_EQ(x + y, "");
}

TEST(XmlCursor, ParsingInPlaceWithOneCursorForManyTexts)
{
    CXmlCursor xml;
    // The second text is not well formed, so it shows that a failed SetDocInPlace leaves nothing
    // of the first document behind.
    std::string texts[] = {"<r><m/>t<n/><m>1</m><!-- c --><m/></r>", "<r><m>", "<s x='&amp;'>\xC3\xA4</s>"};
    ASSERT_TRUE(xml.SetDocInPlace(texts[0]));
    ASSERT_TRUE(xml.FindElem("r"));
    // The text node and the comment between the children are not counted, only elements with the
    // given name.
    EXPECT_EQ(xml.CountChildElems("m"), 3u);
    EXPECT_EQ(xml.CountChildElems("n"), 1u);
    EXPECT_EQ(xml.CountChildElems("x"), 0u);

    EXPECT_FALSE(xml.SetDocInPlace(texts[1]));
    EXPECT_FALSE(xml.FindElem("r"));

    // The same cursor takes a third buffer after the failure, so a refused text does not block
    // later ones.
    ASSERT_TRUE(xml.SetDocInPlace(texts[2]));
    ASSERT_TRUE(xml.FindElem("s"));
    EXPECT_EQ(xml.GetAttrib("x"), "&");
    EXPECT_EQ(xml.GetData(), "\xC3\xA4");
}

// pugixml writes a reference to no character as bytes that are no UTF-8, ends the text at
// &#0; and reduces long numbers modulo 2^32; the cursor reads each such reference as U+FFFD, in
// texts and in attribute values, while CDATA keeps it as written.
TEST(XmlCursor, CharacterReferencesToNoCharacterReadAsReplacementCharacter)
{
    struct Case {
        const char* referenz;
        const char* zeichen;
    };
    const Case cases[] = {
        {"&#x110000;", "\uFFFD"},
        {"&#99999999999;", "\uFFFD"},
        {"&#4294967361;", "\uFFFD"}, // 2^32 + 65, which pugixml makes an 'A'
        {"&#xD800;", "\uFFFD"},
        {"&#xdfff;", "\uFFFD"},
        {"&#0;", "\uFFFD"},
        {"&#x0000;", "\uFFFD"},
        {"&#x20AC;", "€"},
        {"&#8364;", "€"},
        {"&#x1F600;", "\U0001F600"},
        {"&#x10FFFF;", "\U0010FFFF"},
        {"&#x0041;", "A"},
        {"&#x;", "&#x;"},   // no reference: kept as text
        {"&#X41;", "&#X41;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.referenz);
        const std::string ref = c.referenz;
        // Each reference is placed in the middle of attribute a, as the whole of b, in r's text
        // next to a CDATA copy, and as the whole of k's text, so every context is checked for
        // every case.
        const std::string text = "<r a='x" + ref + "y' b='" + ref + "'>x" + ref + "y<![CDATA[" + ref + "]]><k>" + ref +
                                 "</k></r>";
        // SetDocInPlace gets its own copy of the text, so both cursors start from the same
        // unchanged input.
        std::string inPlace = text;
        CXmlCursor kopiert, vorOrt;
        ASSERT_TRUE(kopiert.SetDoc(text));
        ASSERT_TRUE(vorOrt.SetDocInPlace(inPlace));
        for (CXmlCursor* xml : {&kopiert, &vorOrt}) {
            ASSERT_TRUE(xml->FindElem("r"));
            const std::string mitte = std::string("x").append(c.zeichen).append("y");
            EXPECT_EQ(xml->GetAttrib("a"), mitte);
            EXPECT_EQ(xml->GetAttrib("b"), c.zeichen);
            // The CDATA copy follows the text unchanged, so r's data is the middle part plus the
            // reference exactly as written.
            EXPECT_EQ(xml->GetData(), mitte + ref);
            ASSERT_TRUE(xml->FindChildElem("k"));
            EXPECT_EQ(xml->GetChildData(), c.zeichen);
            // GetDoc writes the whole document back, and that output must be valid UTF-8 whichever
            // reference was read.
            EXPECT_TRUE(IsValidUtf8(xml->GetDoc()));
        }
    }
}

// A reference that is none, in CDATA or a comment, leaves the rest of the document as it is.
TEST(XmlCursor, ReferencesOutsideTextsAndValuesStayAsWritten)
{
    CXmlCursor xml;
    // In the attribute, &#0; becomes U+FFFD while &amp; and &#xE4; decode; in the text, the
    // comment adds nothing and the CDATA keeps &#0; as written.
    ASSERT_TRUE(xml.SetDoc("<r a='&#0;&amp;&#xE4;'><!-- &#0; --><![CDATA[&#0;]]>&lt;&#0;&#228;<k><![CDATA[&#xD800;]]></k></r>"));
    ASSERT_TRUE(xml.FindElem("r"));
    EXPECT_EQ(xml.GetAttrib("a"), "\uFFFD&ä");
    EXPECT_EQ(xml.GetData(), "&#0;<\uFFFDä");
    ASSERT_TRUE(xml.FindChildElem("k"));
    EXPECT_EQ(xml.GetChildData(), "&#xD800;");
    // The sub-document of k keeps its CDATA section, so the reference is not rewritten when
    // written out either.
    EXPECT_EQ(xml.GetChildSubDoc(), "<k><![CDATA[&#xD800;]]></k>");
}

TEST(XmlCursor, MalformedBytesOfTheTextReadAsReplacementCharacter)
{
    // \xE2\x82 is a three-byte sequence cut after two bytes, \xC3 is a lead byte followed by x,
    // \xF4\x90\x80\x80 lies above U+10FFFF and \xFF is never valid UTF-8; the expected data shows
    // the four bytes of the too-high sequence each becoming one U+FFFD.
    std::string text = "<r a='\xE2\x82'>\xC3x\xF4\x90\x80\x80<\xFF/></r>";
    CXmlCursor xml;
    ASSERT_TRUE(xml.SetDocInPlace(text));
    ASSERT_TRUE(xml.FindElem("r"));
    EXPECT_EQ(xml.GetAttrib("a"), "\uFFFD");
    EXPECT_EQ(xml.GetData(), "\uFFFDx\uFFFD\uFFFD\uFFFD\uFFFD");
    // The element name \xFF is replaced as well, and the attribute value is written back in double
    // quotes.
    EXPECT_EQ(xml.GetDoc(), "<r a=\"\uFFFD\">\uFFFDx\uFFFD\uFFFD\uFFFD\uFFFD<\uFFFD/></r>");
}

TEST(XmlCursor, RefusesTextsThatAreNotWellFormed)
{
    // Empty input, an unclosed element, mismatched tags, an unterminated attribute value and text
    // without any element are all refused.
    for (const char* text : {"", "<a>", "<a></b>", "<a x='1></a>", "plain"}) {
        SCOPED_TRACE(text);
        CXmlCursor xml;
        EXPECT_FALSE(xml.SetDoc(text));
        // After a refused text FindElem fails, so no partial tree is left to search.
        EXPECT_FALSE(xml.FindElem("a"));
    }
}

TEST(XmlCursor, WritesADocumentThatReadsBack)
{
    CXmlCursor out;
    ASSERT_TRUE(out.AddElem("root"));
    EXPECT_FALSE(out.AddElem("second")); // one root only
    // SetAttrib also takes an integer and writes it in decimal, as the 42 read back shows.
    out.SetAttrib("n", 42);
    // The value holds both quote characters, the markup characters and a tab, so the escaping must
    // survive the round trip unchanged.
    out.SetAttrib("q", "\"<&>' \t");
    out.AddChildElem("child", " x & y ");
    // IntoElem enters child, so leaf is added inside child, and OutOfElem returns to root
    // afterwards.
    out.IntoElem();
    out.AddChildElem("leaf");
    out.SetChildAttrib("z", "");
    out.OutOfElem();
    const std::string doc = out.GetDoc();
    EXPECT_EQ(doc.rfind("<root", 0), 0u) << doc; // no declaration

    CXmlCursor in;
    ASSERT_TRUE(in.SetDoc(doc));
    ASSERT_TRUE(in.FindElem("root"));
    EXPECT_EQ(in.GetAttrib("n"), "42");
    EXPECT_EQ(in.GetAttrib("q"), "\"<&>' \t");
    ASSERT_TRUE(in.FindChildElem("child"));
    EXPECT_EQ(in.GetChildData(), " x & y ");
    // The sub-document of child starts with its bare start tag, as child carries no attributes.
    EXPECT_EQ(in.GetChildSubDoc().rfind("<child>", 0), 0u);
}

} // namespace
