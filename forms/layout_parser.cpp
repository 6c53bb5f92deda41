/*
 * Turns layout text into an ObjectNode tree by recursive descent. Lexer produces one token at a
 * time with a single token of lookahead, and Parser consumes them, building objects, properties
 * and values as it goes. Any problem throws a LayoutError at the offending position, naming what
 * was expected and what was found; nothing partial is returned. Nesting of objects, lists and
 * collections is counted and capped at kMaxDepth, which bounds the recursion. The lexer holds a
 * reference to the caller's text, and parseLayout does all its work within one call while that
 * text is alive.
 */
#include "forms/layout_parser.h"

#include <QFileInfo>
#include <QResource>
#include <QStringView>

#include <cmath>
#include <limits>
#include <utility>

namespace forms {

namespace {

// Deep enough for any real form; shallow enough that the recursion below
// cannot exhaust the stack whatever the text holds.
constexpr int kMaxDepth = 64;

// One lexed token, where only the fields matching type are filled: integer for Integer, real for
// Float, bytes for Binary, text for the rest ("{" for Binary). dotted marks a name joined with
// '.', such as Font.Style.
struct Token {
    enum class Type { Name, Integer, Float, String, Binary, Punct, End };

    Type type = Type::End;
    QString text;  // Name, number and punctuation: as written. String: decoded.
    bool dotted = false;
    qint64 integer = 0;
    double real = 0.0;
    QByteArray bytes;
    // The position of the token's first character, after blanks and comments are skipped.
    SourcePos pos;
};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isIdentStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool isIdentPart(QChar c) { return isIdentStart(c) || isDigit(c); }
// ASCII whitespace only; any other Unicode space is reported as an unexpected character.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v'; }
bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// Returns -1 for a non-hex character, so callers use one test both to validate a first digit and
// to end a run of digits.
int hexValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// Long names and strings are cut so that a message stays one readable line.
QString elide(const QString& s) {
    // For example, a 45-character name is shown as its first 40 characters followed by "...".
    constexpr qsizetype kMax = 40;
    return s.size() <= kMax ? s : s.left(kMax) + QStringLiteral("...");
}

// Names, numbers and punctuation are quoted as written, so the message shows exactly what the text
// held.
QString describe(const Token& t) {
    switch (t.type) {
    case Token::Type::End: return QStringLiteral("end of text");
    case Token::Type::String: return QStringLiteral("the string '%1'").arg(elide(t.text));
    case Token::Type::Binary: return QStringLiteral("a binary value");
    default: return QStringLiteral("'%1'").arg(elide(t.text));
    }
}

// Walks text_ one UTF-16 unit at a time, tracking the line and where it began so here() can give a
// line and column. peek() caches one token and next() hands it over.
class Lexer {
public:
    explicit Lexer(const QString& text) : text_(text) {
        // Editors on some systems start a file with a byte-order mark.
        if (!text_.isEmpty() && text_[0] == QChar(0xFEFF)) advance();
    }

    // Lexes at most once per token; repeated peeks return the cached token until next() consumes
    // it.
    const Token& peek() {
        if (!peeked_) {
            peek_ = lex();
            peeked_ = true;
        }
        return peek_;
    }

    // peeked_ is cleared before the move, so the moved-from peek_ is never returned; the next peek
    // lexes afresh.
    Token next() {
        peek();
        peeked_ = false;
        return std::move(peek_);
    }

private:
    // Past the end this yields a null QChar, which fails every character test, so lookahead such
    // as at(pos_ + 1) needs no bounds check.
    QChar at(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }
    QChar cur() const { return at(pos_); }
    bool atEnd() const { return pos_ >= text_.size(); }
    // Line and column are both 1-based, the column counted in UTF-16 units; pos_ 10 with
    // lineStart_ 7 gives column 4.
    SourcePos here() const { return {line_, static_cast<int>(pos_ - lineStart_ + 1)}; }

    // Counts "\n", a lone "\r", and a "\r\n" pair as one break each: for "\r\n" the '\r' is passed
    // over because '\n' follows, and the '\n' then counts. Code that moves pos_ directly never
    // steps over a line break.
    void advance() {
        const QChar c = text_[pos_++];
        if (c == u'\n' || (c == u'\r' && cur() != u'\n')) {
            ++line_;
            lineStart_ = pos_;
        }
    }

    // A surrogate pair is combined into one code point, e.g. U+1F600, instead of being shown as
    // two halves. Other unprintable characters and spaces show as U+ with at least four hex
    // digits.
    QString describeChar() const {
        const QChar c = cur();
        if (c.isHighSurrogate() && at(pos_ + 1).isLowSurrogate())
            return QStringLiteral("U+%1").arg(QChar::surrogateToUcs4(c, at(pos_ + 1)), 4, 16, QChar(u'0')).toUpper();
        if (c.isPrint() && !c.isSpace()) return QStringLiteral("'%1'").arg(c);
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
    }

    // Reports the current position rather than the token's start, so the column points at the
    // offending character itself.
    [[noreturn]] void unexpected(const QString& where) const {
        if (atEnd()) throw LayoutError(here(), QStringLiteral("unexpected end of text %1").arg(where));
        throw LayoutError(here(), QStringLiteral("unexpected character %1 %2").arg(describeChar(), where));
    }

    // A // comment runs up to the line break, which is left in place so that advance() counts it.
    void skipBlanks() {
        while (!atEnd()) {
            const QChar c = cur();
            if (isBlank(c)) {
                advance();
            } else if (c == u'/' && at(pos_ + 1) == u'/') {
                while (!atEnd() && !isLineBreak(cur())) ++pos_;
            } else {
                break;
            }
        }
    }

    // Chooses the token kind by its first character. A sign starts a number only when a digit or
    // '$' follows; otherwise, since '+' and '-' are not punctuation, it falls to the final throw.
    Token lex() {
        skipBlanks();
        Token t;
        t.pos = here();
        // At the end of the text this returns an End token whose position is after any trailing
        // blanks.
        if (atEnd()) return t;

        const QChar c = cur();
        const QChar next = at(pos_ + 1);
        if (isIdentStart(c)) return lexName(std::move(t));
        if (isDigit(c) || c == u'$' || ((c == u'-' || c == u'+') && (isDigit(next) || next == u'$')))
            return lexNumber(std::move(t));
        if (c == u'\'' || c == u'#') return lexString(std::move(t));
        if (c == u'{') return lexBinary(std::move(t));
        // Every punctuation token is a single character, which isPunct relies on.
        if (QStringView(u"=:,[]()<>").contains(c)) {
            t.type = Token::Type::Punct;
            t.text = c;
            advance();
            return t;
        }
        throw LayoutError(t.pos, QStringLiteral("unexpected character %1").arg(describeChar()));
    }

    void skipIdent() {
        while (isIdentPart(cur())) ++pos_;
    }

    // Reads a name and any parts joined by '.', such as Font.Style, into one token. Each '.' must
    // be followed by an identifier start, so "Font." or "Font.1" is rejected.
    Token lexName(Token t) {
        const qsizetype start = pos_;
        skipIdent();
        while (cur() == u'.') {
            ++pos_;
            if (!isIdentStart(cur()))
                unexpected(QStringLiteral("after '%1', expected a name").arg(elide(text_.mid(start, pos_ - start))));
            skipIdent();
            t.dotted = true;
        }
        t.type = Token::Type::Name;
        t.text = text_.mid(start, pos_ - start);
        return t;
    }

    // Builds the magnitude without its sign. This lets the limit be 2^63 for a negative number and
    // 2^63-1 for a positive one, so -9223372036854775808 is accepted and 9223372036854775808 is
    // not.
    Token lexNumber(Token t) {
        const qsizetype start = pos_;
        bool negative = false;
        if (cur() == u'-' || cur() == u'+') {
            negative = cur() == u'-';
            ++pos_;
        }
        // 2^63, the magnitude of the most negative qint64.
        constexpr quint64 kMaxMagnitude = quint64(std::numeric_limits<qint64>::max()) + 1;
        quint64 magnitude = 0;
        bool overflow = false;
        bool isFloat = false;
        if (cur() == u'$') {
            ++pos_;
            if (hexValue(cur()) < 0) unexpected(QStringLiteral("after '$', expected hex digits"));
            for (int d; (d = hexValue(cur())) >= 0; ++pos_) {
                // A magnitude of at most 2^59 keeps magnitude*16+15 within quint64, and anything
                // past 2^63 is caught by the range check below. Once overflow is set it stays set,
                // and the remaining digits are still consumed so the error quotes the whole
                // number.
                overflow = overflow || magnitude > (kMaxMagnitude >> 4);
                if (!overflow) magnitude = magnitude * 16 + quint64(d);
            }
        } else {
            for (; isDigit(cur()); ++pos_) {
                // The same guard for decimals: a magnitude of at most 2^63/10 keeps magnitude*10+9
                // within quint64.
                overflow = overflow || magnitude > kMaxMagnitude / 10;
                if (!overflow) magnitude = magnitude * 10 + quint64(cur().unicode() - u'0');
            }
            if (cur() == u'.') {
                isFloat = true;
                ++pos_;
                if (!isDigit(cur())) unexpected(QStringLiteral("after the decimal point, expected digits"));
                while (isDigit(cur())) ++pos_;
            }
            if (cur() == u'e' || cur() == u'E') {
                isFloat = true;
                ++pos_;
                if (cur() == u'-' || cur() == u'+') ++pos_;
                if (!isDigit(cur())) unexpected(QStringLiteral("in the exponent, expected digits"));
                while (isDigit(cur())) ++pos_;
            }
        }
        // The text includes the sign and, for hex, the '$'.
        t.text = text_.mid(start, pos_ - start);
        // "12px" or "$1G" is more likely a typo than a number and a name.
        if (isIdentPart(cur()) || cur() == u'$') unexpected(QStringLiteral("after the number '%1'").arg(elide(t.text)));

        if (isFloat) {
            bool ok = false;
            t.type = Token::Type::Float;
            t.real = t.text.toDouble(&ok);
            // An exponent such as 1e999 either fails to parse or gives infinity; both cases are
            // reported as out of range.
            if (!ok || !std::isfinite(t.real))
                throw LayoutError(t.pos, QStringLiteral("number '%1' is out of range").arg(elide(t.text)));
            return t;
        }
        // Example: "-$8000000000000000" has magnitude 2^63 and is allowed as negative, while
        // "$8000000000000000" is rejected.
        if (overflow || magnitude > (negative ? kMaxMagnitude : kMaxMagnitude - 1))
            throw LayoutError(t.pos, QStringLiteral("integer '%1' is out of range").arg(elide(t.text)));
        t.type = Token::Type::Integer;
        // Unsigned negation keeps the most negative value free of overflow.
        t.integer = static_cast<qint64>(negative ? 0 - magnitude : magnitude);
        return t;
    }

    // A string is quoted runs and #nn codes written back to back, and such
    // groups may be joined with '+' across lines.
    Token lexString(Token t) {
        // Example: 'ab'#65'c' decodes to abAc, and 'it''s' decodes to it's.
        t.type = Token::Type::String;
        for (;;) {
            for (;;) {
                if (cur() == u'\'') {
                    lexQuoted(t.text);
                } else if (cur() == u'#') {
                    lexCharCode(t.text);
                } else {
                    break;
                }
            }
            // Blanks and // comments may sit between a group and its '+'. After a '+' another
            // quoted run or code must follow, so a trailing '+' is an error rather than a stray
            // token.
            skipBlanks();
            if (cur() != u'+') return t;
            ++pos_;
            skipBlanks();
            if (cur() == u'\'' || cur() == u'#') continue;
            // lex() is called here only to describe what was found instead of a string.
            const Token found = lex();
            if (found.type == Token::Type::End)
                throw LayoutError(found.pos, QStringLiteral("unexpected end of text, expected a string after '+'"));
            throw LayoutError(found.pos, QStringLiteral("expected a string after '+', found %1").arg(describe(found)));
        }
    }

    // A doubled quote inside the quotes stands for one quote. A string may not cross a line, and
    // that error points at the opening quote.
    void lexQuoted(QString& out) {
        const SourcePos open = here();
        ++pos_;
        for (;;) {
            qsizetype run = pos_;
            while (run < text_.size() && text_[run] != u'\'' && !isLineBreak(text_[run])) ++run;
            out.append(QStringView(text_).mid(pos_, run - pos_));
            pos_ = run;
            if (atEnd() || isLineBreak(cur()))
                throw LayoutError(open,
                                  QStringLiteral("unterminated string: no closing quote before the end of the line"));
            ++pos_;
            if (cur() != u'\'') return;
            out.append(u'\'');
            ++pos_;
        }
    }

    // A character code is decimal digits after '#', and it must name a code point no higher than
    // 0x10FFFF.
    void lexCharCode(QString& out) {
        const SourcePos hash = here();
        const qsizetype start = pos_++;
        if (!isDigit(cur())) unexpected(QStringLiteral("after '#', expected a decimal character code"));
        constexpr char32_t kMaxCode = 0x10FFFF;
        char32_t code = 0;
        for (; isDigit(cur()); ++pos_)
            if (code <= kMaxCode) code = code * 10 + char32_t(cur().unicode() - u'0');
        if (code > kMaxCode)
            throw LayoutError(
                hash, QStringLiteral("character code '%1' is out of range").arg(elide(text_.mid(start, pos_ - start))));
        // Codes up to FFFF are UTF-16 units as written, so a surrogate pair
        // spelt as two codes comes out whole.
        if (code <= 0xFFFF) {
            // Codes in the surrogate range are appended as single units, which lets a following
            // code complete the pair.
            out.append(QChar(static_cast<char16_t>(code)));
        } else {
            out.append(QChar::highSurrogate(code));
            out.append(QChar::lowSurrogate(code));
        }
    }

    // Reads pairs of hex digits into bytes, high nibble first: {0A FF} gives the bytes 0x0A and
    // 0xFF. Blanks, line breaks included, may fall anywhere, even between the two digits of a
    // byte.
    Token lexBinary(Token t) {
        t.type = Token::Type::Binary;
        t.text = QStringLiteral("{");
        ++pos_;
        // Reserves half the characters up to the first '}' as an estimate; blanks make it
        // generous, and a missing '}' reserves nothing before the error is thrown.
        const qsizetype close = text_.indexOf(u'}', pos_);
        if (close > pos_) t.bytes.reserve((close - pos_) / 2);
        int high = -1;
        for (;;) {
            if (atEnd())
                throw LayoutError(t.pos,
                                  QStringLiteral("unterminated binary value: no closing '}' before the end of text"));
            const QChar c = cur();
            if (c == u'}') {
                ++pos_;
                break;
            }
            if (isBlank(c)) {
                advance();
                continue;
            }
            const int d = hexValue(c);
            if (d < 0) unexpected(QStringLiteral("in binary value, expected hex digits or '}'"));
            if (high < 0) {
                high = d;
            } else {
                t.bytes.append(static_cast<char>(high << 4 | d));
                high = -1;
            }
            ++pos_;
        }
        // A leftover high nibble means the digit count was odd, e.g. {ABC}.
        if (high >= 0) throw LayoutError(t.pos, QStringLiteral("odd number of hex digits in binary value"));
        return t;
    }

    const QString& text_;
    qsizetype pos_ = 0;
    qsizetype lineStart_ = 0;
    int line_ = 1;
    Token peek_;
    bool peeked_ = false;
};

// The grammar is: object Name : Class, then properties (name = value) and child objects, then end.
// A value is a number, string, binary, identifier, [set], (list), <collection of item ... end>, or
// embed(...).
class Parser {
public:
    explicit Parser(const QString& text) : lex_(text) {}

    // Requires exactly one root object and nothing after its end; empty text gets its own message.
    ObjectNode parseRoot() {
        Token t = lex_.next();
        if (t.type == Token::Type::End)
            throw LayoutError(t.pos, QStringLiteral("the layout is empty, expected 'object'"));
        if (!isKeyword(t, u"object")) fail(t, QStringLiteral("'object' to begin the layout"));
        ObjectNode root = parseObject(t);
        const Token after = lex_.next();
        if (after.type != Token::Type::End)
            throw LayoutError(after.pos, QStringLiteral("found %1 after the end of the root object '%2'; "
                                                        "a layout holds exactly one root object")
                                             .arg(describe(after), root.name));
        return root;
    }

private:
    // Matching ignores case, so OBJECT and End are keywords too; a dotted name is never a keyword.
    static bool isKeyword(const Token& t, QStringView word) {
        return t.type == Token::Type::Name && !t.dotted && t.text.compare(word, Qt::CaseInsensitive) == 0;
    }
    static bool isPunct(const Token& t, char16_t c) {
        return t.type == Token::Type::Punct && t.text.front() == QChar(c);
    }
    static bool isPlainName(const Token& t) { return t.type == Token::Type::Name && !t.dotted; }
    static QString openedAt(SourcePos pos) { return QStringLiteral("opened at line %1").arg(pos.line); }

    [[noreturn]] static void fail(const Token& found, const QString& expected) {
        if (found.type == Token::Type::End)
            throw LayoutError(found.pos, QStringLiteral("unexpected end of text, expected %1").arg(expected));
        throw LayoutError(found.pos, QStringLiteral("expected %1, found %2").arg(expected, describe(found)));
    }

    // A keyword followed by '=' is a property that happens to share its name.
    bool startsBlock(const Token& t, QStringView keyword) {
        // The only place besides embed( that looks one token ahead; the '=' decides between a
        // block and a property.
        return isKeyword(t, keyword) && !isPunct(lex_.peek(), u'=');
    }

    // Each enter pairs with a leave. On a throw the whole parser is abandoned, so the count never
    // needs restoring. Levels 1 to 64 pass and the 65th throws.
    void enter(SourcePos pos) {
        if (++depth_ > kMaxDepth)
            throw LayoutError(
                pos, QStringLiteral("nesting deeper than %1 levels of objects, lists and collections").arg(kMaxDepth));
    }
    void leave() { --depth_; }

    // Object and class names must be undotted. The body accepts only names, so a number where a
    // property or end should be reports the object and the line where it opened.
    ObjectNode parseObject(const Token& keyword) {
        enter(keyword.pos);
        ObjectNode node;
        node.pos = keyword.pos;

        const Token name = lex_.next();
        if (!isPlainName(name)) fail(name, QStringLiteral("an object name after 'object'"));
        node.name = name.text;
        const Token colon = lex_.next();
        if (!isPunct(colon, u':')) fail(colon, QStringLiteral("':' after object name '%1'").arg(node.name));
        const Token className = lex_.next();
        if (!isPlainName(className)) fail(className, QStringLiteral("a class name after '%1:'").arg(node.name));
        node.className = className.text;

        for (;;) {
            Token t = lex_.next();
            if (t.type != Token::Type::Name)
                fail(t, QStringLiteral("'end' to close object '%1' (%2)").arg(node.name, openedAt(node.pos)));
            if (startsBlock(t, u"end")) break;
            if (startsBlock(t, u"object")) {
                node.children.append(parseObject(t));
            } else {
                node.properties.append(parseProperty(std::move(t)));
            }
        }
        leave();
        return node;
    }

    // The path keeps its dots as written, e.g. Font.Name.
    PropertyNode parseProperty(Token name) {
        PropertyNode p;
        p.pos = name.pos;
        p.path = std::move(name.text);
        const Token eq = lex_.next();
        if (!isPunct(eq, u'=')) fail(eq, QStringLiteral("'=' after property name '%1'").arg(elide(p.path)));
        p.value = parseValue(lex_.next(), QStringLiteral("a value for '%1'").arg(elide(p.path)));
        return p;
    }

    // expected is the caller's wording for the error when no value starts at t.
    Value parseValue(Token t, const QString& expected) {
        Value v;
        v.pos = t.pos;
        switch (t.type) {
        case Token::Type::Integer:
            v.kind = Value::Kind::Integer;
            v.integer = t.integer;
            return v;
        case Token::Type::Float:
            v.kind = Value::Kind::Float;
            v.real = t.real;
            return v;
        case Token::Type::String:
            v.kind = Value::Kind::String;
            v.text = std::move(t.text);
            return v;
        case Token::Type::Binary:
            v.kind = Value::Kind::Binary;
            v.bytes = std::move(t.bytes);
            return v;
        case Token::Type::Name:
            // embed counts as a keyword only when '(' follows; otherwise it is an ordinary
            // identifier.
            if (isKeyword(t, u"embed") && isPunct(lex_.peek(), u'(')) return parseEmbed(std::move(v));
            // Taking these as names would hide a forgotten value behind a
            // confusing complaint further on.
            if (isKeyword(t, u"end") || isKeyword(t, u"object")) break;
            v.kind = Value::Kind::Identifier;
            v.text = std::move(t.text);
            return v;
        case Token::Type::Punct:
            if (isPunct(t, u'[')) return parseSet(std::move(v));
            if (isPunct(t, u'(')) return parseList(std::move(v));
            if (isPunct(t, u'<')) return parseCollection(std::move(v));
            break;
        case Token::Type::End: break;
        }
        // fail never returns, so no value needs returning here.
        fail(t, expected);
    }

    // [] is allowed. Names are undotted and separated by commas, and a trailing comma is rejected
    // because a name must follow each ','. Sets hold only names, so they add no depth.
    Value parseSet(Value v) {
        v.kind = Value::Kind::Set;
        Token t = lex_.next();
        if (isPunct(t, u']')) return v;
        for (;;) {
            if (!isPlainName(t)) fail(t, QStringLiteral("a name in the set %1").arg(openedAt(v.pos)));
            v.set.append(std::move(t.text));
            t = lex_.next();
            if (isPunct(t, u']')) return v;
            if (!isPunct(t, u',')) fail(t, QStringLiteral("',' or ']' in the set %1").arg(openedAt(v.pos)));
            t = lex_.next();
        }
    }

    // List items are separated by blanks alone, without commas, and each may itself be any value,
    // nested lists included.
    Value parseList(Value v) {
        enter(v.pos);
        v.kind = Value::Kind::List;
        const QString expected = QStringLiteral("a value or ')' to close the list %1").arg(openedAt(v.pos));
        for (;;) {
            Token t = lex_.next();
            if (isPunct(t, u')')) break;
            v.list.append(parseValue(std::move(t), expected));
        }
        leave();
        return v;
    }

    // Holds only item ... end blocks up to '>'; <> gives an empty collection.
    Value parseCollection(Value v) {
        enter(v.pos);
        v.kind = Value::Kind::Collection;
        for (;;) {
            const Token t = lex_.next();
            if (isPunct(t, u'>')) break;
            if (!isKeyword(t, u"item"))
                fail(t, QStringLiteral("'item' or '>' to close the collection %1").arg(openedAt(v.pos)));
            v.items.append(parseItem(t.pos));
        }
        leave();
        return v;
    }

    // An item holds only properties, reusing the end/property rules of an object body.
    CollectionItem parseItem(SourcePos pos) {
        CollectionItem item;
        item.pos = pos;
        for (;;) {
            Token t = lex_.next();
            if (t.type != Token::Type::Name)
                fail(t, QStringLiteral("'end' to close the collection item %1").arg(openedAt(pos)));
            if (startsBlock(t, u"end")) return item;
            if (startsBlock(t, u"object"))
                throw LayoutError(t.pos, QStringLiteral("a collection item holds only properties, not objects"));
            item.properties.append(parseProperty(std::move(t)));
        }
    }

    // Accepts embed('path') or embed('kind', 'path'); with two strings the first is kept as
    // binaryKind.
    Value parseEmbed(Value v) {
        lex_.next();  // the '(' already seen
        const QString argument = QStringLiteral("a quoted resource path in embed(...)");
        Token path = lex_.next();
        if (path.type != Token::Type::String) fail(path, argument);
        Token t = lex_.next();
        if (isPunct(t, u',')) {
            v.binaryKind = std::move(path.text);
            path = lex_.next();
            if (path.type != Token::Type::String) fail(path, argument);
            t = lex_.next();
        }
        if (!isPunct(t, u')')) fail(t, QStringLiteral("')' to close embed("));

        // Only resources: a layout must never be able to read files from disk.
        if (!path.text.startsWith(QStringLiteral(":/")))
            throw LayoutError(
                path.pos,
                QStringLiteral("embed takes an embedded resource path (':/...'), found '%1'").arg(elide(path.text)));
        const QResource resource(path.text);
        // The isFile check turns away a path that names a resource directory rather than a file.
        if (!resource.isValid() || !QFileInfo(path.text).isFile())
            throw LayoutError(path.pos, QStringLiteral("no embedded resource '%1'").arg(elide(path.text)));
        v.kind = Value::Kind::Binary;
        // Stored uncompressed, the bytes are taken where the executable holds them, not copied.
        v.bytes =
            resource.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()))
                : resource.uncompressedData();
        return v;
    }

    Lexer lex_;
    int depth_ = 0;
};

}  // namespace

// Each call builds a fresh Parser, so depth and lookahead never carry over from one layout to the
// next.
ObjectNode parseLayout(const QString& text) { return Parser(text).parseRoot(); }

}  // namespace forms
