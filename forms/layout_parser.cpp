#include "layout_parser.h"

#include <QFile>
#include <QFileInfo>
#include <QStringView>

#include <cmath>
#include <limits>
#include <utility>

namespace forms {

namespace {

// Deep enough for any real form; shallow enough that the recursion below
// cannot exhaust the stack whatever the text holds.
constexpr int kMaxDepth = 64;

struct Token {
    enum class Type { Name, Integer, Float, String, Binary, Punct, End };

    Type type = Type::End;
    QString text;  // Name, number and punctuation: as written. String: decoded.
    bool dotted = false;
    qint64 integer = 0;
    double real = 0.0;
    QByteArray bytes;
    SourcePos pos;
};

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsIdentStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool IsIdentPart(QChar c) { return IsIdentStart(c) || IsDigit(c); }
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}
bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

int HexValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// Long names and strings are cut so that a message stays one readable line.
QString Elide(const QString& s) {
    constexpr qsizetype kMax = 40;
    return s.size() <= kMax ? s : s.left(kMax) + QStringLiteral("...");
}

QString Describe(const Token& t) {
    switch (t.type) {
    case Token::Type::End: return QStringLiteral("end of text");
    case Token::Type::String: return QStringLiteral("the string '%1'").arg(Elide(t.text));
    case Token::Type::Binary: return QStringLiteral("a binary value");
    default: return QStringLiteral("'%1'").arg(Elide(t.text));
    }
}

class Lexer {
public:
    explicit Lexer(const QString& text) : text_(text) {
        // Editors on some systems start a file with a byte-order mark.
        if (!text_.isEmpty() && text_[0] == QChar(0xFEFF)) Advance();
    }

    const Token& Peek() {
        if (!peeked_) {
            peek_ = Lex();
            peeked_ = true;
        }
        return peek_;
    }

    Token Next() {
        Peek();
        peeked_ = false;
        return std::move(peek_);
    }

private:
    QChar At(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }
    QChar Cur() const { return At(pos_); }
    bool AtEnd() const { return pos_ >= text_.size(); }
    SourcePos Here() const { return {line_, static_cast<int>(pos_ - lineStart_ + 1)}; }

    void Advance() {
        const QChar c = text_[pos_++];
        if (c == u'\n' || (c == u'\r' && Cur() != u'\n')) {
            ++line_;
            lineStart_ = pos_;
        }
    }

    QString DescribeChar() const {
        const QChar c = Cur();
        if (c.isHighSurrogate() && At(pos_ + 1).isLowSurrogate())
            return QStringLiteral("U+%1").arg(QChar::surrogateToUcs4(c, At(pos_ + 1)), 4, 16, QChar(u'0')).toUpper();
        if (c.isPrint() && !c.isSpace()) return QStringLiteral("'%1'").arg(c);
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
    }

    [[noreturn]] void Unexpected(const QString& where) const {
        if (AtEnd()) throw LayoutError(Here(), QStringLiteral("unexpected end of text %1").arg(where));
        throw LayoutError(Here(), QStringLiteral("unexpected character %1 %2").arg(DescribeChar(), where));
    }

    void SkipBlanks() {
        while (!AtEnd()) {
            const QChar c = Cur();
            if (IsBlank(c)) {
                Advance();
            } else if (c == u'/' && At(pos_ + 1) == u'/') {
                while (!AtEnd() && !IsLineBreak(Cur())) ++pos_;
            } else {
                break;
            }
        }
    }

    Token Lex() {
        SkipBlanks();
        Token t;
        t.pos = Here();
        if (AtEnd()) return t;

        const QChar c = Cur();
        const QChar next = At(pos_ + 1);
        if (IsIdentStart(c)) return LexName(std::move(t));
        if (IsDigit(c) || c == u'$' || ((c == u'-' || c == u'+') && (IsDigit(next) || next == u'$')))
            return LexNumber(std::move(t));
        if (c == u'\'' || c == u'#') return LexString(std::move(t));
        if (c == u'{') return LexBinary(std::move(t));
        if (QStringView(u"=:,[]()<>").contains(c)) {
            t.type = Token::Type::Punct;
            t.text = c;
            Advance();
            return t;
        }
        throw LayoutError(t.pos, QStringLiteral("unexpected character %1").arg(DescribeChar()));
    }

    void SkipIdent() {
        while (IsIdentPart(Cur())) ++pos_;
    }

    Token LexName(Token t) {
        const qsizetype start = pos_;
        SkipIdent();
        while (Cur() == u'.') {
            ++pos_;
            if (!IsIdentStart(Cur()))
                Unexpected(QStringLiteral("after '%1', expected a name").arg(Elide(text_.mid(start, pos_ - start))));
            SkipIdent();
            t.dotted = true;
        }
        t.type = Token::Type::Name;
        t.text = text_.mid(start, pos_ - start);
        return t;
    }

    Token LexNumber(Token t) {
        const qsizetype start = pos_;
        bool negative = false;
        if (Cur() == u'-' || Cur() == u'+') {
            negative = Cur() == u'-';
            ++pos_;
        }
        constexpr quint64 kMaxMagnitude = quint64(std::numeric_limits<qint64>::max()) + 1;
        quint64 magnitude = 0;
        bool overflow = false;
        bool isFloat = false;
        if (Cur() == u'$') {
            ++pos_;
            if (HexValue(Cur()) < 0) Unexpected(QStringLiteral("after '$', expected hex digits"));
            for (int d; (d = HexValue(Cur())) >= 0; ++pos_) {
                overflow = overflow || magnitude > (kMaxMagnitude >> 4);
                if (!overflow) magnitude = magnitude * 16 + quint64(d);
            }
        } else {
            for (; IsDigit(Cur()); ++pos_) {
                overflow = overflow || magnitude > kMaxMagnitude / 10;
                if (!overflow) magnitude = magnitude * 10 + quint64(Cur().unicode() - u'0');
            }
            if (Cur() == u'.') {
                isFloat = true;
                ++pos_;
                if (!IsDigit(Cur())) Unexpected(QStringLiteral("after the decimal point, expected digits"));
                while (IsDigit(Cur())) ++pos_;
            }
            if (Cur() == u'e' || Cur() == u'E') {
                isFloat = true;
                ++pos_;
                if (Cur() == u'-' || Cur() == u'+') ++pos_;
                if (!IsDigit(Cur())) Unexpected(QStringLiteral("in the exponent, expected digits"));
                while (IsDigit(Cur())) ++pos_;
            }
        }
        t.text = text_.mid(start, pos_ - start);
        // "12px" or "$1G" is more likely a typo than a number and a name.
        if (IsIdentPart(Cur()) || Cur() == u'$')
            Unexpected(QStringLiteral("after the number '%1'").arg(Elide(t.text)));

        if (isFloat) {
            bool ok = false;
            t.type = Token::Type::Float;
            t.real = t.text.toDouble(&ok);
            if (!ok || !std::isfinite(t.real))
                throw LayoutError(t.pos, QStringLiteral("number '%1' is out of range").arg(Elide(t.text)));
            return t;
        }
        if (overflow || magnitude > (negative ? kMaxMagnitude : kMaxMagnitude - 1))
            throw LayoutError(t.pos, QStringLiteral("integer '%1' is out of range").arg(Elide(t.text)));
        t.type = Token::Type::Integer;
        // Unsigned negation keeps the most negative value free of overflow.
        t.integer = static_cast<qint64>(negative ? 0 - magnitude : magnitude);
        return t;
    }

    // A string is quoted runs and #nn codes written back to back, and such
    // groups may be joined with '+' across lines.
    Token LexString(Token t) {
        t.type = Token::Type::String;
        for (;;) {
            for (;;) {
                if (Cur() == u'\'') {
                    LexQuoted(t.text);
                } else if (Cur() == u'#') {
                    LexCharCode(t.text);
                } else {
                    break;
                }
            }
            SkipBlanks();
            if (Cur() != u'+') return t;
            ++pos_;
            SkipBlanks();
            if (Cur() == u'\'' || Cur() == u'#') continue;
            const Token found = Lex();
            if (found.type == Token::Type::End)
                throw LayoutError(found.pos, QStringLiteral("unexpected end of text, expected a string after '+'"));
            throw LayoutError(found.pos, QStringLiteral("expected a string after '+', found %1").arg(Describe(found)));
        }
    }

    void LexQuoted(QString& out) {
        const SourcePos open = Here();
        ++pos_;
        for (;;) {
            qsizetype run = pos_;
            while (run < text_.size() && text_[run] != u'\'' && !IsLineBreak(text_[run])) ++run;
            out.append(QStringView(text_).mid(pos_, run - pos_));
            pos_ = run;
            if (AtEnd() || IsLineBreak(Cur()))
                throw LayoutError(open, QStringLiteral("unterminated string: no closing quote before the end of the line"));
            ++pos_;
            if (Cur() != u'\'') return;
            out.append(u'\'');
            ++pos_;
        }
    }

    void LexCharCode(QString& out) {
        const SourcePos hash = Here();
        const qsizetype start = pos_++;
        if (!IsDigit(Cur())) Unexpected(QStringLiteral("after '#', expected a decimal character code"));
        constexpr char32_t kMaxCode = 0x10FFFF;
        char32_t code = 0;
        for (; IsDigit(Cur()); ++pos_)
            if (code <= kMaxCode) code = code * 10 + char32_t(Cur().unicode() - u'0');
        if (code > kMaxCode)
            throw LayoutError(hash, QStringLiteral("character code '%1' is out of range")
                                        .arg(Elide(text_.mid(start, pos_ - start))));
        // Codes up to FFFF are UTF-16 units as written, so a surrogate pair
        // spelt as two codes comes out whole.
        if (code <= 0xFFFF) {
            out.append(QChar(static_cast<char16_t>(code)));
        } else {
            out.append(QChar::highSurrogate(code));
            out.append(QChar::lowSurrogate(code));
        }
    }

    Token LexBinary(Token t) {
        t.type = Token::Type::Binary;
        t.text = QStringLiteral("{");
        ++pos_;
        const qsizetype close = text_.indexOf(u'}', pos_);
        if (close > pos_) t.bytes.reserve((close - pos_) / 2);
        int high = -1;
        for (;;) {
            if (AtEnd())
                throw LayoutError(t.pos, QStringLiteral("unterminated binary value: no closing '}' before the end of text"));
            const QChar c = Cur();
            if (c == u'}') {
                ++pos_;
                break;
            }
            if (IsBlank(c)) {
                Advance();
                continue;
            }
            const int d = HexValue(c);
            if (d < 0) Unexpected(QStringLiteral("in binary value, expected hex digits or '}'"));
            if (high < 0) {
                high = d;
            } else {
                t.bytes.append(static_cast<char>(high << 4 | d));
                high = -1;
            }
            ++pos_;
        }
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

class Parser {
public:
    explicit Parser(const QString& text) : lex_(text) {}

    ObjectNode ParseRoot() {
        Token t = lex_.Next();
        if (t.type == Token::Type::End)
            throw LayoutError(t.pos, QStringLiteral("the layout is empty, expected 'object'"));
        if (!IsKeyword(t, u"object")) Fail(t, QStringLiteral("'object' to begin the layout"));
        ObjectNode root = ParseObject(t);
        const Token after = lex_.Next();
        if (after.type != Token::Type::End)
            throw LayoutError(after.pos, QStringLiteral("found %1 after the end of the root object '%2'; "
                                                        "a layout holds exactly one root object")
                                             .arg(Describe(after), root.name));
        return root;
    }

private:
    static bool IsKeyword(const Token& t, QStringView word) {
        return t.type == Token::Type::Name && !t.dotted && t.text.compare(word, Qt::CaseInsensitive) == 0;
    }
    static bool IsPunct(const Token& t, char16_t c) {
        return t.type == Token::Type::Punct && t.text.front() == QChar(c);
    }
    static bool IsPlainName(const Token& t) { return t.type == Token::Type::Name && !t.dotted; }
    static QString OpenedAt(SourcePos pos) { return QStringLiteral("opened at line %1").arg(pos.line); }

    [[noreturn]] static void Fail(const Token& found, const QString& expected) {
        if (found.type == Token::Type::End)
            throw LayoutError(found.pos, QStringLiteral("unexpected end of text, expected %1").arg(expected));
        throw LayoutError(found.pos, QStringLiteral("expected %1, found %2").arg(expected, Describe(found)));
    }

    // A keyword followed by '=' is a property that happens to share its name.
    bool StartsBlock(const Token& t, QStringView keyword) { return IsKeyword(t, keyword) && !IsPunct(lex_.Peek(), u'='); }

    void Enter(SourcePos pos) {
        if (++depth_ > kMaxDepth)
            throw LayoutError(pos, QStringLiteral("nesting deeper than %1 levels of objects, lists and collections")
                                       .arg(kMaxDepth));
    }
    void Leave() { --depth_; }

    ObjectNode ParseObject(const Token& keyword) {
        Enter(keyword.pos);
        ObjectNode node;
        node.pos = keyword.pos;

        const Token name = lex_.Next();
        if (!IsPlainName(name)) Fail(name, QStringLiteral("an object name after 'object'"));
        node.name = name.text;
        const Token colon = lex_.Next();
        if (!IsPunct(colon, u':')) Fail(colon, QStringLiteral("':' after object name '%1'").arg(node.name));
        const Token className = lex_.Next();
        if (!IsPlainName(className)) Fail(className, QStringLiteral("a class name after '%1:'").arg(node.name));
        node.className = className.text;

        for (;;) {
            Token t = lex_.Next();
            if (t.type != Token::Type::Name)
                Fail(t, QStringLiteral("'end' to close object '%1' (%2)").arg(node.name, OpenedAt(node.pos)));
            if (StartsBlock(t, u"end")) break;
            if (StartsBlock(t, u"object")) {
                node.children.append(ParseObject(t));
            } else {
                node.properties.append(ParseProperty(std::move(t)));
            }
        }
        Leave();
        return node;
    }

    PropertyNode ParseProperty(Token name) {
        PropertyNode p;
        p.pos = name.pos;
        p.path = std::move(name.text);
        const Token eq = lex_.Next();
        if (!IsPunct(eq, u'=')) Fail(eq, QStringLiteral("'=' after property name '%1'").arg(Elide(p.path)));
        p.value = ParseValue(lex_.Next(), QStringLiteral("a value for '%1'").arg(Elide(p.path)));
        return p;
    }

    Value ParseValue(Token t, const QString& expected) {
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
            if (IsKeyword(t, u"embed") && IsPunct(lex_.Peek(), u'(')) return ParseEmbed(std::move(v));
            // Taking these as names would hide a forgotten value behind a
            // confusing complaint further on.
            if (IsKeyword(t, u"end") || IsKeyword(t, u"object")) break;
            v.kind = Value::Kind::Identifier;
            v.text = std::move(t.text);
            return v;
        case Token::Type::Punct:
            if (IsPunct(t, u'[')) return ParseSet(std::move(v));
            if (IsPunct(t, u'(')) return ParseList(std::move(v));
            if (IsPunct(t, u'<')) return ParseCollection(std::move(v));
            break;
        case Token::Type::End: break;
        }
        Fail(t, expected);
    }

    Value ParseSet(Value v) {
        v.kind = Value::Kind::Set;
        Token t = lex_.Next();
        if (IsPunct(t, u']')) return v;
        for (;;) {
            if (!IsPlainName(t)) Fail(t, QStringLiteral("a name in the set %1").arg(OpenedAt(v.pos)));
            v.set.append(std::move(t.text));
            t = lex_.Next();
            if (IsPunct(t, u']')) return v;
            if (!IsPunct(t, u',')) Fail(t, QStringLiteral("',' or ']' in the set %1").arg(OpenedAt(v.pos)));
            t = lex_.Next();
        }
    }

    Value ParseList(Value v) {
        Enter(v.pos);
        v.kind = Value::Kind::List;
        const QString expected = QStringLiteral("a value or ')' to close the list %1").arg(OpenedAt(v.pos));
        for (;;) {
            Token t = lex_.Next();
            if (IsPunct(t, u')')) break;
            v.list.append(ParseValue(std::move(t), expected));
        }
        Leave();
        return v;
    }

    Value ParseCollection(Value v) {
        Enter(v.pos);
        v.kind = Value::Kind::Collection;
        for (;;) {
            const Token t = lex_.Next();
            if (IsPunct(t, u'>')) break;
            if (!IsKeyword(t, u"item"))
                Fail(t, QStringLiteral("'item' or '>' to close the collection %1").arg(OpenedAt(v.pos)));
            v.items.append(ParseItem(t.pos));
        }
        Leave();
        return v;
    }

    CollectionItem ParseItem(SourcePos pos) {
        CollectionItem item;
        item.pos = pos;
        for (;;) {
            Token t = lex_.Next();
            if (t.type != Token::Type::Name)
                Fail(t, QStringLiteral("'end' to close the collection item %1").arg(OpenedAt(pos)));
            if (StartsBlock(t, u"end")) return item;
            if (StartsBlock(t, u"object"))
                throw LayoutError(t.pos, QStringLiteral("a collection item holds only properties, not objects"));
            item.properties.append(ParseProperty(std::move(t)));
        }
    }

    Value ParseEmbed(Value v) {
        lex_.Next();  // the '(' already seen
        const QString argument = QStringLiteral("a quoted resource path in embed(...)");
        Token path = lex_.Next();
        if (path.type != Token::Type::String) Fail(path, argument);
        Token t = lex_.Next();
        if (IsPunct(t, u',')) {
            v.binaryKind = std::move(path.text);
            path = lex_.Next();
            if (path.type != Token::Type::String) Fail(path, argument);
            t = lex_.Next();
        }
        if (!IsPunct(t, u')')) Fail(t, QStringLiteral("')' to close embed("));

        // Only resources: a layout must never be able to read files from disk.
        if (!path.text.startsWith(QStringLiteral(":/")))
            throw LayoutError(path.pos, QStringLiteral("embed takes an embedded resource path (':/...'), found '%1'")
                                            .arg(Elide(path.text)));
        QFile file(path.text);
        if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
            throw LayoutError(path.pos, QStringLiteral("no embedded resource '%1'").arg(Elide(path.text)));
        v.kind = Value::Kind::Binary;
        v.bytes = file.readAll();
        return v;
    }

    Lexer lex_;
    int depth_ = 0;
};

}  // namespace

ObjectNode ParseLayout(const QString& text) { return Parser(text).ParseRoot(); }

}  // namespace forms
