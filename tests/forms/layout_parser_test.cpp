/*
 * Checks parseLayout by turning the tree it returns into one-line text with the dump() helpers and
 * comparing that text with the expected string. Some parameterized suites wrap each single value
 * inside a minimal form. Others parse whole layouts, or expect a LayoutError and check its line,
 * column and problem text. Separate tests record the source position of every kind of node, read
 * embed(...) resources, and parse one very long binary value and one very long joined string. Two
 * helper functions build deeply nested text to test both sides of the 64-level nesting limit.
 */
#include "forms/layout_parser.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

namespace forms {
namespace {

// A compact, unambiguous rendering of a tree, so each case states its whole
// expected result in one line.
QString dump(const Value& v);

// Joins "path=value" for each property in stored order with "; ". An empty list gives an empty
// string, so an object or item with no properties dumps as "{}" or "item{}".
QString dump(const QList<PropertyNode>& properties) {
    QStringList parts;
    for (const PropertyNode& p : properties) parts << p.path + u'=' + dump(p.value);
    return parts.join(QStringLiteral("; "));
}

QString dump(const Value& v) {
    switch (v.kind) {
    case Value::Kind::Integer: return QString::number(v.integer);
    // The 'f' prefix separates a float from an integer that prints the same way. The 'g' format
    // with 12 significant digits gives the short forms the cases expect, e.g. -2.5e3 dumps as
    // "f-2500" and 1.25E-2 as "f0.0125".
    case Value::Kind::Float: return u'f' + QString::number(v.real, 'g', 12);
    case Value::Kind::Identifier: return v.text;
    // Code units outside printable ASCII (32 to 126) are written as '#' plus their decimal value.
    // So a CR LF pair shows as "#13#10", and a character above the BMP shows as its two UTF-16
    // surrogates, e.g. #128512 gives "#55357#56832". Quote characters are copied unchanged and
    // never doubled.
    case Value::Kind::String: {
        QString out = QStringLiteral("'");
        for (QChar c : v.text) {
            if (c.unicode() < 32 || c.unicode() > 126) {
                out += u'#' + QString::number(c.unicode());
            } else {
                out += c;
            }
        }
        return out + u'\'';
    }
    // Set names are joined with a bare comma, so the spacing of the source never shows.
    case Value::Kind::Set: return u'[' + v.set.join(u',') + u']';
    // Nested lists recurse, giving e.g. "((1 2) [x] ())" for a list holding a list, a set and an
    // empty list.
    case Value::Kind::List: {
        QStringList parts;
        for (const Value& item : v.list) parts << dump(item);
        return u'(' + parts.join(u' ') + u')';
    }
    // Each item's properties go through the same list dump, so collections nested inside items
    // recurse the same way.
    case Value::Kind::Collection: {
        QStringList parts;
        for (const CollectionItem& item : v.items) parts << QStringLiteral("item{%1}").arg(dump(item.properties));
        return u'<' + parts.join(u' ') + u'>';
    }
    // The kind prefix and its colon appear only when binaryKind is non-empty. The bytes are shown
    // as uppercase hex, so source digits "0A0b FF" dump as "0A0BFF".
    case Value::Kind::Binary:
        return u'{' + (v.binaryKind.isEmpty() ? QString() : v.binaryKind + u':') +
               QString::fromLatin1(v.bytes.toHex().toUpper()) + u'}';
    }
    // Reached only for a kind the switch does not handle, so such a value shows up as '?' in a
    // mismatch.
    return QStringLiteral("?");
}

// Children are bracketed after the properties and only when there are any, so a leaf object dumps
// as "Name:Class{...}" alone.
QString dump(const ObjectNode& o) {
    QString out = QStringLiteral("%1:%2{%3}").arg(o.name, o.className, dump(o.properties));
    if (!o.children.isEmpty()) {
        QStringList children;
        for (const ObjectNode& child : o.children) children << dump(child);
        out += u'[' + children.join(u' ') + u']';
    }
    return out;
}

// Gives "line:column problem" for failure messages when a case expected to parse is rejected.
std::string where(const LayoutError& e) {
    return std::to_string(e.pos().line) + ":" + std::to_string(e.pos().column) + " " + e.problem().toStdString();
}

// --- Values, each as the one property of a minimal form -------------------

struct ValueCase {
    const char* name;
    QString property;  // a line inside "object F: T ... end"
    QString expected;  // dump() of the form's properties
};

// gtest prints the parameter through this overload, so a failure shows the case name instead of
// raw struct bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ParseValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ParseValueTest, ParsesToExpectedTree) {
    const ValueCase& c = GetParam();
    const QString text = QStringLiteral("object F: T\n  ") + c.property + QStringLiteral("\nend\n");
    try {
        // The expected text is wrapped the same way the dump of the minimal form will be, so each
        // case lists only its properties.
        EXPECT_EQ(dump(parseLayout(text)).toStdString(), ("F:T{" + c.expected + "}").toStdString());
    } catch (const LayoutError& e) {
        // A rejection becomes a test failure that reports where the parser stopped and why.
        FAIL() << "rejected: " << where(e);
    }
}

// The expectations fix the parser's rules. Hex is read as a plain integer ($00FF80 is 65408). A
// doubled quote inside a string gives one quote ('it''s''' is it's'). '#' codes and '+' join
// adjacent pieces into one string. Keywords such as object, end and item are still accepted as
// property names. No spaces are needed between tokens.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseValueTest,
    testing::Values(
        ValueCase{"Integer", "X = 42", "X=42"}, ValueCase{"NegativeInteger", "Font.Height = -11", "Font.Height=-11"},
        ValueCase{"PlusSign", "X = +7", "X=7"},
        ValueCase{"Int64Limits", "A = 9223372036854775807 B = -9223372036854775808",
                  "A=9223372036854775807; B=-9223372036854775808"},
        ValueCase{"HexInteger", "Color = $00FF80", "Color=65408"},
        ValueCase{"HexLowerCaseAndSign", "X = -$ff", "X=-255"},
        ValueCase{"HexInt64Max", "X = $7FFFFFFFFFFFFFFF", "X=9223372036854775807"},
        ValueCase{"Float", "Ratio = 1.5", "Ratio=f1.5"},
        ValueCase{"FloatExponent", "A = -2.5e3 B = 1.25E-2 C = 3e+2", "A=f-2500; B=f0.0125; C=f300"},
        ValueCase{"String", "Caption = 'Form1'", "Caption='Form1'"},
        ValueCase{"EmptyString", "Caption = ''", "Caption=''"},
        ValueCase{"DoubledQuote", "Caption = 'it''s'''", "Caption='it's''"},
        ValueCase{"OnlyQuote", "Caption = ''''", "Caption='''"},
        ValueCase{"CommentMarkerInString", "Url = 'http://x' // real comment", "Url='http://x'"},
        ValueCase{"CharCodesJoinQuoted", "Hint = 'a'#13#10'b'", "Hint='a#13#10b'"},
        ValueCase{"CharCodeAlone", "Sep = #9", "Sep='#9'"}, ValueCase{"CharCodeUnicode", "S = #1060'x'", "S='#1060x'"},
        ValueCase{"CharCodeAboveBmp", "S = #128512", "S='#55357#56832'"},
        ValueCase{"PlusJoinsAcrossLines", "Text = 'abc' +\n    'def' + #33\n", "Text='abcdef!'"},
        ValueCase{"PlusJoinWithCommentBetween", "Text = 'a' + // more\n 'b'", "Text='ab'"},
        ValueCase{"Identifier", "Align = alClient", "Align=alClient"},
        ValueCase{"Boolean", "Visible = False", "Visible=False"},
        ValueCase{"DottedReference", "ParentFont = Form1.Font", "ParentFont=Form1.Font"},
        ValueCase{"IdentifierNamedEmbed", "Mode = embed", "Mode=embed"},
        ValueCase{"Set", "BorderIcons = [biSystemMenu, biMinimize]", "BorderIcons=[biSystemMenu,biMinimize]"},
        ValueCase{"SetAcrossLines", "S = [\n  a ,\n  b // c\n]", "S=[a,b]"},
        ValueCase{"EmptySet", "Style = []", "Style=[]"},
        ValueCase{"List", "Values = ( 1 'two' three 4.5 )", "Values=(1 'two' three f4.5)"},
        ValueCase{"ListAcrossLines", "Lines.Strings = (\n  'a' +\n  'b'\n  'c')", "Lines.Strings=('ab' 'c')"},
        ValueCase{"NestedListAndSet", "V = ((1 2) [x] ())", "V=((1 2) [x] ())"},
        ValueCase{"EmptyCollection", "Items = <>", "Items=<>"},
        ValueCase{"Collection",
                  "Groups = <\n"
                  "  item\n    ToolbarName = 'Bar1'\n    Visible = True\n  end\n"
                  "  item\n  end\n"
                  "  item\n    Caption.Text = 'x'\n  end>",
                  "Groups=<item{ToolbarName='Bar1'; Visible=True} item{} item{Caption.Text='x'}>"},
        ValueCase{"CollectionInCollection", "A = < item B = < item C = 1 end > end >", "A=<item{B=<item{C=1}>}>"},
        ValueCase{"Binary", "Data = { 0A0b FF }", "Data={0A0BFF}"},
        ValueCase{"BinaryDigitsSplitByNewlines", "Data = {\n  0\n  A1\n  2\n}", "Data={0A12}"},
        ValueCase{"EmptyBinary", "Data = {}", "Data={}"},
        ValueCase{"KeywordsAsPropertyNames", "Object = 1 END = 2 Item = 3", "Object=1; END=2; Item=3"},
        ValueCase{"NoSpacesNeeded", "A=1 B='x'C=[a]D=(1)", "A=1; B='x'; C=[a]; D=(1)"}),
    [](const testing::TestParamInfo<ValueCase>& p) { return std::string(p.param.name); });

// --- Whole layouts: structure, order, comments, keywords --------------------

struct LayoutCase {
    // Also used as the generated test name.
    const char* name;
    QString text;
    QString expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ParseLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(ParseLayoutTest, ParsesToExpectedTree) {
    const LayoutCase& c = GetParam();
    try {
        // The whole tree is compared, so both property order and child order are checked.
        EXPECT_EQ(dump(parseLayout(c.text)).toStdString(), c.expected.toStdString());
    } catch (const LayoutError& e) {
        FAIL() << "rejected: " << where(e);
    }
}

// In InterleavedKeepsEachOrder, properties and child objects are kept in separate lists, each in
// source order. In KeywordsIgnoreCase, ITEM dumps as "item" because dump writes that word itself.
// The byte order mark, CR LF, tabs and comments all leave no trace in the tree.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ParseLayoutTest,
    testing::Values(
        LayoutCase{"EmptyObject", "object Form1: TForm1\nend", "Form1:TForm1{}"},
        LayoutCase{"OneLine", "object A:B X=1 end", "A:B{X=1}"},
        LayoutCase{"InterleavedKeepsEachOrder",
                   "object Form1: TForm1\n"
                   "  Left = 1\n"
                   "  object Panel1: TPanel\n    Align = alTop\n  end\n"
                   "  Top = 2\n"
                   "  object Panel2: TPanel\n"
                   "    object Button1: TButton\n    end\n"
                   "    Caption = 'x'\n"
                   "  end\n"
                   "  Width = 3\n"
                   "end\n",
                   "Form1:TForm1{Left=1; Top=2; Width=3}"
                   "[Panel1:TPanel{Align=alTop} Panel2:TPanel{Caption='x'}[Button1:TButton{}]]"},
        LayoutCase{"KeywordsIgnoreCase", "OBJECT a: b\n  Object c: d END\n  x = < ITEM y = 1 End >\nEnD",
                   "a:b{x=<item{y=1}>}[c:d{}]"},
        LayoutCase{
            "Comments",
            "// leading\nobject A: B // after header\n  // own line\n  X = 1 // after value\nend // trailing\n//",
            "A:B{X=1}"},
        LayoutCase{"CrLfAndTabs", "object A: B\r\n\tX = 'a' +\r\n\t'b'\r\nend\r\n", "A:B{X='ab'}"},
        LayoutCase{"ByteOrderMark", QString(QChar(0xFEFF)) + "object A: B end", "A:B{}"},
        LayoutCase{"UnicodeInString", "object A: B S = 'Grüße ✓' end", "A:B{S='Gr#252#223e #10003'}"},
        LayoutCase{"EmbedLooksLikeIdentifierInList", "object A: B L = (embed x) end", "A:B{L=(embed x)}"}),
    [](const testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

// --- Positions --------------------------------------------------------------

TEST(ParseLayoutPositions, RecordsFirstCharacterOfEveryNode) {
    // The trailing comments give each line's number. Columns start at 1, a tab counts as one
    // column, and CR LF counts as one line break.
    const QString text = QStringLiteral(
        "object Form1: TForm1\n"  // 1
        "  Font.Height = -11\n"  // 2
        "\tS = #13'a' +\n"  // 3: a tab is one column
        "      'b'\n"  // 4
        "  L = ( 1\r\n"  // 5: CRLF is one line break
        "    [x] )\n"  // 6
        "  C = <\n"  // 7
        "    item A = {00} end\n"  // 8
        "    item\n"  // 9
        "      B = 2.5\n"  // 10
        "    end>\n"  // 11
        "  object Child: TPanel X = alTop end\n"  // 12
        "end\n");
    // No try block here, so a rejection fails the test through the uncaught exception.
    const ObjectNode root = parseLayout(text);
    QStringList got;
    // Records "what@line:column" for each node, so the expected list below doubles as a record of
    // visiting order.
    auto at = [&](const QString& what, SourcePos pos) {
        got << QStringLiteral("%1@%2:%3").arg(what).arg(pos.line).arg(pos.column);
    };
    // Values are visited in this order: each root property, then its value, then the direct items
    // of a list value, then collection items with their properties. Children come last. For
    // example, in "  Font.Height = -11" the value starts at the '-' in column 17, after the 16
    // characters before it.
    at("Form1", root.pos);
    for (const PropertyNode& p : root.properties) {
        at(p.path, p.pos);
        at(p.path + u'=', p.value.pos);
        for (const Value& v : p.value.list) at(QStringLiteral("list"), v.pos);
        for (const CollectionItem& item : p.value.items) {
            at(QStringLiteral("item"), item.pos);
            for (const PropertyNode& ip : item.properties) {
                at(ip.path, ip.pos);
                at(ip.path + u'=', ip.value.pos);
            }
        }
    }
    const ObjectNode& child = root.children.at(0);
    at("Child", child.pos);
    at(child.properties.at(0).path, child.properties.at(0).pos);
    at(child.properties.at(0).path + u'=', child.properties.at(0).value.pos);

    const QStringList expected = {
        "Form1@1:1", "Font.Height@2:3", "Font.Height=@2:17", "S@3:2",  "S=@3:6",   "L@5:3",
        "L=@5:7",    "list@5:9",        "list@6:5",          "C@7:3",  "C=@7:7",   "item@8:5",
        "A@8:10",    "A=@8:14",         "item@9:5",          "B@10:7", "B=@10:11", "Child@12:3",
        "X@12:24",   "X=@12:28",
    };
    EXPECT_EQ(got.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

// --- Embedded resources -----------------------------------------------------

TEST(ParseLayoutEmbed, ReadsResourceBytesAndKind) {
    // Shows the keyword is case-insensitive and embed(...) takes either a resource path alone or a
    // kind followed by a path. Both forms read the same resource bytes.
    const ObjectNode root =
        parseLayout(QStringLiteral("object A: B\n"
                                   "  P = embed(':/layout_parser_test/data/embedded.bin')\n"
                                   "  Q = EMBED ( 'TJPEGImage' , ':/layout_parser_test/data/embedded.bin' )\n"
                                   "end"));
    // The explicit size of 8 is needed because the bytes start with a NUL, and without a size
    // QByteArray would stop at the first NUL.
    const QByteArray expected(
        "\x00\x01\x7f\xff"
        "abc\n",
        8);
    ASSERT_EQ(root.properties.size(), 2);
    const Value& p = root.properties[0].value;
    const Value& q = root.properties[1].value;
    EXPECT_EQ(p.kind, Value::Kind::Binary);
    EXPECT_EQ(p.bytes, expected);
    // The one-argument form leaves the kind empty.
    EXPECT_TRUE(p.binaryKind.isEmpty());
    // The value is placed at the 'e' of embed, column 7 of "  P = embed(".
    EXPECT_EQ(p.pos.line, 2);
    EXPECT_EQ(p.pos.column, 7);
    EXPECT_EQ(q.kind, Value::Kind::Binary);
    EXPECT_EQ(q.bytes, expected);
    EXPECT_EQ(q.binaryKind, QStringLiteral("TJPEGImage"));
}

// --- Large input stays correct ------------------------------------------------

TEST(ParseLayoutLarge, LongBinaryAndJoinedStrings) {
    // The binary value has 512 KiB of bytes. A new line starts before every 32 bytes (64 hex
    // digits), giving 16384 data lines.
    constexpr int kBytes = 512 * 1024;
    QString text = QStringLiteral("object A: B\n  Data = {");
    QByteArray expected;
    for (int i = 0; i < kBytes; ++i) {
        if (i % 32 == 0) text += QStringLiteral("\n    ");
        // i * 7 truncated to a char cycles through every byte value, including 0 and bytes above
        // 127.
        const char byte = static_cast<char>(i * 7);
        expected.append(byte);
        text += QString::fromLatin1(QByteArray(1, byte).toHex());
    }
    text += QStringLiteral("}\n  Text = 'x'");
    constexpr int kParts = 20000;
    // Each part adds one line and one 'x', so the joined string holds kParts + 1 = 20001
    // characters.
    for (int i = 0; i < kParts; ++i) text += QStringLiteral(" +\n    'x'");
    text += QStringLiteral("\n  After = 1\nend\n");

    const ObjectNode root = parseLayout(text);
    ASSERT_EQ(root.properties.size(), 3);
    EXPECT_EQ(root.properties[0].value.bytes, expected);
    EXPECT_EQ(root.properties[1].value.text, QString(kParts + 1, u'x'));
    EXPECT_EQ(root.properties[2].pos.line, 2 + kBytes / 32 + 1 + kParts + 1);
}

// --- Rejected layouts -------------------------------------------------------

struct ErrorCase {
    const char* name;
    QString text;
    // Expected 1-based line and column of the error position.
    int line;
    int column;
    QString message;  // a distinctive part of the problem
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Builds depth opening tokens followed by depth closing tokens. For example, nested("(", ")", 2,
// "X = ", " end") gives "X = (()) end".
QString nested(const QString& open, const QString& close, int depth, const QString& prefix, const QString& suffix) {
    return prefix + open.repeated(depth) + close.repeated(depth) + suffix;
}

QString nestedObjects(int depth) {
    QString text;
    for (int i = 0; i < depth; ++i) text += QStringLiteral("object O%1: T\n").arg(i);
    for (int i = 0; i < depth; ++i) text += QStringLiteral("end\n");
    return text;
}

// Several positions are worked out from fixed prefixes. "object A: B X = " is 16 characters, so
// the 64th '(' of ListsNestedTooDeep is at column 16 + 64 = 80. Each "< item X = " is 11
// characters, so the 64th '<' is at 17 + 63 * 11. The 100000-deep list must fail at that same
// column 80. OnlyComments ends after a newline, so its end of text is at 2:1.
std::vector<ErrorCase> errorCases() {
    return {
        {"EmptyText", "", 1, 1, "the layout is empty"},
        {"OnlyComments", "  // nothing\n", 2, 1, "the layout is empty"},
        {"NotAnObject", "X = 1", 1, 1, "expected 'object' to begin the layout, found 'X'"},
        {"MissingClass", "object Form1\nend", 2, 1, "expected ':' after object name 'Form1', found 'end'"},
        {"DottedObjectName", "object A.B: T end", 1, 8, "expected an object name after 'object', found 'A.B'"},
        {"MissingClassName", "object A: = end", 1, 11, "expected a class name after 'A:'"},
        {"MissingEquals", "object Form1: TForm1\n  Caption Form1\nend", 2, 11,
         "expected '=' after property name 'Caption', found 'Form1'"},
        {"MissingEqualsBeforeString", "object A: B\n  Caption 'x'\nend", 2, 11,
         "expected '=' after property name 'Caption', found the string 'x'"},
        {"MissingValue", "object A: B\n  X =\nend", 3, 1, "expected a value for 'X', found 'end'"},
        {"ValueIsObject", "object A: B\n  X = object C: D end\nend", 2, 7, "expected a value for 'X', found 'object'"},
        {"ValueIsPunctuation", "object A: B X = ) end", 1, 17, "expected a value for 'X', found ')'"},
        {"MissingEnd", "object Form1: TForm1\n  X = 1\n", 3, 1,
         "unexpected end of text, expected 'end' to close object 'Form1' (opened at line 1)"},
        {"MissingNestedEnd", "object A: B\n  object tdxr: T\n    X = 1\nend\n", 5, 1,
         "expected 'end' to close object 'A' (opened at line 1)"},
        {"StrayTokenInObject", "object A: B\n  object tdxr: T\n    ]\n  end\nend", 3, 5,
         "expected 'end' to close object 'tdxr' (opened at line 2), found ']'"},
        {"TrailingObject", "object A: B end\nobject C: D end", 2, 1, "after the end of the root object 'A'"},
        {"TrailingValue", "object A: B end 5", 1, 17, "found '5' after the end of the root object"},
        {"UnterminatedString", "object A: B\n  Caption = 'abc\nend", 2, 13, "unterminated string"},
        {"UnterminatedStringAtEnd", "object A: B\n  X = 'a'#13'", 2, 13, "unterminated string"},
        {"UnterminatedDoubledQuote", "object A: B X = 'it''", 1, 17, "unterminated string"},
        {"CharCodeWithoutDigits", "object A: B X = 'a'#x end", 1, 21, "after '#', expected a decimal character code"},
        {"CharCodeHexNotAllowed", "object A: B X = #$41 end", 1, 18, "expected a decimal character code"},
        {"CharCodeTooLarge", "object A: B X = 'a'#1114112 end", 1, 20, "character code '#1114112' is out of range"},
        {"CharCodeHuge", "object A: B X = #99999999999999999999999 end", 1, 17, "out of range"},
        {"PlusWithoutString", "object A: B\n  X = 'a' + 5\nend", 2, 13, "expected a string after '+', found '5'"},
        {"PlusAtEnd", "object A: B X = 'a' +", 1, 22, "unexpected end of text, expected a string after '+'"},
        {"BadHexDigit", "object A: B\n  Data = { 0A\n 0G }\nend", 3, 3,
         "unexpected character 'G' in binary value, expected hex digits or '}'"},
        {"OddHexDigits", "object A: B\n  Data = { 0A0 }\nend", 2, 10, "odd number of hex digits in binary value"},
        {"UnterminatedBinary", "object A: B\n  Data = { 0A0B\n", 2, 10, "unterminated binary value"},
        {"CommentInBinary", "object A: B Data = { 00 // x\n } end", 1, 25, "unexpected character '/' in binary"},
        {"EmbedFromDisk", "object A: B\n  P = embed('/etc/passwd')\nend", 2, 13,
         "embed takes an embedded resource path (':/...')"},
        {"EmbedRelativePath", "object A: B P = embed('Kind', 'art/x.jpg') end", 1, 31,
         "embed takes an embedded resource path (':/...')"},
        {"EmbedQrcScheme", "object A: B P = embed('qrc:/x') end", 1, 23, "embed takes an embedded resource path"},
        {"EmbedMissingResource", "object A: B\n  P = embed(':/no/such/file.jpg')\nend", 2, 13,
         "no embedded resource ':/no/such/file.jpg'"},
        {"EmbedResourceFolder", "object A: B P = embed(':/layout_parser_test') end", 1, 23, "no embedded resource"},
        {"EmbedNotString", "object A: B P = embed(x) end", 1, 23, "expected a quoted resource path in embed(...)"},
        {"EmbedThreeArguments", "object A: B P = embed('a', ':/b', 'c') end", 1, 33, "expected ')' to close embed("},
        {"EmbedUnclosed", "object A: B P = embed(':/b'", 1, 28, "unexpected end of text, expected ')' to close embed("},
        {"UnknownCharacter", "object A: B\n  X = @1\nend", 2, 7, "unexpected character '@'"},
        {"ControlCharacter", QStringLiteral("object A: B X = 1 \x01 end"), 1, 19, "unexpected character U+0001"},
        {"NulCharacter", QStringLiteral("object A: B X = 1 ") + QChar(0) + QStringLiteral(" end"), 1, 19,
         "unexpected character U+0000"},
        {"LoneCarriageReturnBreaksLines", "object A: B\rX = @", 2, 5, "unexpected character '@'"},
        {"NonAsciiName", "object A: B Größe = 1 end", 1, 15, "unexpected character 'ö'"},
        {"SingleSlash", "object A: B / end", 1, 13, "unexpected character '/'"},
        {"LoneMinus", "object A: B X = - 1 end", 1, 17, "unexpected character '-'"},
        {"TrailingDot", "object A: B Font. = 1 end", 1, 18, "after 'Font.', expected a name"},
        {"DoubleDot", "object A: B X = a..b end", 1, 19, "after 'a.', expected a name"},
        {"DecimalPointWithoutDigits", "object A: B X = 1. end", 1, 19, "after the decimal point, expected digits"},
        {"ExponentWithoutDigits", "object A: B X = 1e+ end", 1, 20, "in the exponent, expected digits"},
        {"LettersAfterNumber", "object A: B X = 12px end", 1, 19, "unexpected character 'p' after the number '12'"},
        {"DollarWithoutDigits", "object A: B X = $ end", 1, 18, "after '$', expected hex digits"},
        {"BadHexInteger", "object A: B X = $1G end", 1, 19, "after the number '$1'"},
        {"IntegerTooLarge", "object A: B X = 9223372036854775808 end", 1, 17,
         "integer '9223372036854775808' is out of range"},
        {"NegativeIntegerTooLarge", "object A: B X = -9223372036854775809 end", 1, 17, "is out of range"},
        {"HexTooLarge", "object A: B X = $10000000000000000 end", 1, 17, "is out of range"},
        {"FloatTooLarge", "object A: B X = 1e999 end", 1, 17, "number '1e999' is out of range"},
        {"SetTrailingComma", "object A: B S = [a, ] end", 1, 21,
         "expected a name in the set opened at line 1, found ']'"},
        {"SetMissingComma", "object A: B S = [a b] end", 1, 20, "expected ',' or ']' in the set"},
        {"SetOfNumbers", "object A: B S = [1] end", 1, 18, "expected a name in the set"},
        {"SetUnclosed", "object A: B\n  S = [a,\n", 3, 1,
         "unexpected end of text, expected a name in the set opened at line 2"},
        {"ListUnclosed", "object A: B\n  L = ( 1 2\n", 3, 1,
         "unexpected end of text, expected a value or ')' to close the list opened at line 2"},
        {"ListWithComma", "object A: B L = (1, 2) end", 1, 19, "expected a value or ')' to close the list"},
        {"CollectionWithoutItem", "object A: B C = < X = 1 > end", 1, 19,
         "expected 'item' or '>' to close the collection opened at line 1, found 'X'"},
        {"CollectionUnclosed", "object A: B\n  C = < item end\n", 3, 1,
         "unexpected end of text, expected 'item' or '>' to close the collection"},
        {"ItemUnclosed", "object A: B C = <\n item X = 1 > end", 2, 13,
         "expected 'end' to close the collection item opened at line 2, found '>'"},
        {"ObjectInItem", "object A: B C = < item object D: E end end > end", 1, 24,
         "a collection item holds only properties"},
        {"ObjectsNestedTooDeep", nestedObjects(65), 65, 1, "nesting deeper than 64 levels"},
        {"ListsNestedTooDeep", nested("(", ")", 64, "object A: B X = ", " end"), 1, 80,
         "nesting deeper than 64 levels"},
        {"CollectionsNestedTooDeep",
         "object A: B X = " + QStringLiteral("< item X = ").repeated(64) + "1" + QStringLiteral(" end >").repeated(64) +
             " end",
         1, 17 + 63 * 11, "nesting deeper than 64 levels"},
        {"VeryDeepListDoesNotOverflowStack", nested("(", ")", 100000, "object A: B X = ", " end"), 1, 80,
         "nesting deeper than 64 levels"},
    };
}

class ParseErrorTest : public testing::TestWithParam<ErrorCase> {};

// Every case must throw. Each one checks both the position and that the problem text contains the
// distinctive part.
TEST_P(ParseErrorTest, RejectsWithPositionAndMessage) {
    const ErrorCase& c = GetParam();
    try {
        const ObjectNode root = parseLayout(c.text);
        FAIL() << "accepted as " << dump(root).toStdString();
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.pos().line, c.line) << where(e);
        EXPECT_EQ(e.pos().column, c.column) << where(e);
        EXPECT_TRUE(e.problem().contains(c.message)) << where(e) << "\nwanted: " << c.message.toStdString();
        // The exception's what() text must also carry the problem.
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(c.message));
    }
}

// errorCases() builds the table once, when the suite is set up.
INSTANTIATE_TEST_SUITE_P(Malformed, ParseErrorTest, testing::ValuesIn(errorCases()),
                         [](const testing::TestParamInfo<ErrorCase>& p) { return std::string(p.param.name); });

// The other side of the depth limit: exactly 64 levels parse.
TEST(ParseLayoutDepth, SixtyFourLevelsAreAccepted) {
    EXPECT_NO_THROW(parseLayout(nestedObjects(64)));
    // The root object is one level, so 63 lists fit beneath it.
    EXPECT_NO_THROW(parseLayout(nested("(", ")", 63, "object A: B X = ", " end")));
}

}  // namespace
}  // namespace forms
