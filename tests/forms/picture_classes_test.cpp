/*
 * Checks that the registry's picture classes turn layout values into picture, fitting-option and
 * image-list property settings, and that they reject bad values with a LayoutError placed at the
 * value itself. Each test looks a class up by name in a fresh ClassRegistry, finds a setter by
 * property path and applies it to a real object. Pictures arrive as binary values whose kind picks
 * the picture class, and JPEG bytes are not decoded when the property is set.
 */
#include "jpeg_fixture.h"

#include "forms/control.h"
#include "forms/pictures/image_list.h"
#include "forms/pictures/jpeg_image.h"
#include "forms/pictures/picture_classes.h"
#include "forms/pictures/picture_control.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace {

using namespace forms;

// Deferred fixups are only collected and never run. Any lookup of a component or event handler
// throws, so a setter that tries one fails its test with a LayoutError.
class TestContext final : public LoadContext {
public:
    void defer(std::function<void()> fixup) override { fixups.push_back(std::move(fixup)); }
    QObject* findComponent(const QString& name, SourcePos pos) const override {
        throw LayoutError(pos, QStringLiteral("no component named '%1'").arg(name));
    }
    NotifyEvent handler(const QString& name, SourcePos pos) const override {
        throw LayoutError(pos, QStringLiteral("no event handler named '%1'").arg(name));
    }

    std::vector<std::function<void()>> fixups;
};

// Every value built by the helpers below carries this position, so rejection() can tell an error
// placed at the value from one placed anywhere else.
constexpr SourcePos kAt{12, 34};

Value binary(const QString& kind, const QByteArray& bytes) {
    Value v;
    v.kind = Value::Kind::Binary;
    v.binaryKind = kind;
    v.bytes = bytes;
    v.pos = kAt;
    return v;
}

Value identifier(const QString& text) {
    Value v;
    v.kind = Value::Kind::Identifier;
    v.text = text;
    v.pos = kAt;
    return v;
}

// Only the number and the position are set; the kind is left at Value's default.
Value integer(qint64 n) {
    Value v;
    v.integer = n;
    v.pos = kAt;
    return v;
}

class PictureClasses : public testing::Test {
protected:
    // TControl is registered ahead of the picture classes, and AnImageIsCreatedOnlyInsideAWidget
    // expects TImage's base to be this entry.
    PictureClasses() {
        registry.registerClass<TControl>(QStringLiteral("TControl"), QString());
        registerPictureClasses(registry);
    }

    // The path may be dotted ("Picture.Data"), and later tests also pass "height" in lower case. A
    // failing ASSERT here only returns from this helper, but it still marks the test as failed.
    void set(QObject* target, const char* className, const char* path, const Value& value) {
        const ClassInfo* info = registry.find(QLatin1String(className));
        ASSERT_NE(info, nullptr);
        const Setter* set = info->findProperty(QLatin1String(path));
        ASSERT_NE(set, nullptr) << path;
        (*set)(target, value, context);
    }

    // The problem a setter raises, or empty when it accepts the value.
    QString rejection(QObject* target, const char* className, const char* path, const Value& value) {
        // Besides returning the problem, this checks that the error points at kAt, the value's own
        // position.
        try {
            set(target, className, path, value);
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.pos().line, kAt.line);
            EXPECT_EQ(e.pos().column, kAt.column);
            return e.problem();
        }
        return {};
    }

    ClassRegistry registry;
    TestContext context;
    QWidget parent;
};

TEST_F(PictureClasses, PictureDataMakesAJpegPictureOfTheNamedKind) {
    // The kind is matched without regard to case, so both spellings must give a TJPEGImage.
    for (const char* kind : {"TJPEGImage", "tjpegimage"}) {
        TImage image(&parent);
        set(&image, "TImage", "Picture.Data",
            binary(QLatin1String(kind), picture_test::makeJpeg({.width = 21, .height = 13})));
        auto* jpeg = dynamic_cast<TJPEGImage*>(image.Picture());
        ASSERT_NE(jpeg, nullptr) << kind;
        EXPECT_EQ(jpeg->Width(), 21);
        EXPECT_EQ(jpeg->Height(), 13);
        // Setting the data only reads the JPEG's size; the pixels wait until the first decode.
        EXPECT_FALSE(jpeg->decoded()) << "decoding belongs to the first paint";
    }
}

// A damaged picture is the picture's own failure, shown when it is first drawn, not the layout's.
TEST_F(PictureClasses, PictureDataAcceptsADamagedJpegThatFailsAtItsFirstDecode) {
    TImage image(&parent);
    // The bytes "GIF89a" are accepted by the setter, so the failure only shows at decode(), with
    // libjpeg's JERR_NO_SOI code.
    EXPECT_EQ(rejection(&image, "TImage", "Picture.Data", binary(QStringLiteral("TJPEGImage"), "GIF89a")), QString());
    auto* jpeg = dynamic_cast<TJPEGImage*>(image.Picture());
    ASSERT_NE(jpeg, nullptr);
    try {
        jpeg->decode();
        ADD_FAILURE() << "decoded";
    } catch (const forms::JpegError& e) {
        EXPECT_EQ(e.code(), JERR_NO_SOI);
    }
}

// An unknown kind, an empty kind and a non-binary value are each rejected, and no picture is left
// on the control.
TEST_F(PictureClasses, PictureDataRejectsWhatItCannotShowAtTheValue) {
    const QByteArray jpeg = picture_test::makeJpeg({});
    const struct {
        Value value;
        QString problem;
    } cases[] = {
        {binary(QStringLiteral("TBitmap"), jpeg), QStringLiteral("unknown picture kind 'TBitmap'")},
        {binary(QString(), jpeg), QStringLiteral("unknown picture kind ''")},
        {identifier(QStringLiteral("nil")), QStringLiteral("binary data")},
    };
    for (const auto& c : cases) {
        TImage image(&parent);
        const QString problem = rejection(&image, "TImage", "Picture.Data", c.value);
        EXPECT_TRUE(problem.contains(c.problem)) << problem.toStdString();
        EXPECT_EQ(image.Picture(), nullptr);
    }
}

TEST_F(PictureClasses, FittingOptionsAcceptOnlyFalse) {
    TImage image(&parent);
    // Every option accepts False and rejects True, with a message that names the option.
    for (const char* name : {"Stretch", "Center", "Proportional", "Transparent", "AutoSize", "IncrementalDisplay"}) {
        EXPECT_EQ(rejection(&image, "TImage", name, identifier(QStringLiteral("False"))), QString()) << name;
        EXPECT_EQ(rejection(&image, "TImage", name, identifier(QStringLiteral("True"))),
                  QStringLiteral("%1 = True is not supported").arg(QLatin1String(name)));
    }
}

// A widget owner gets a TImage parented to it. A plain QObject or a null owner throws instead, and
// the error is placed at the node's position (7, 3), not at kAt.
TEST_F(PictureClasses, AnImageIsCreatedOnlyInsideAWidget) {
    const ClassInfo* info = registry.find(QStringLiteral("TImage"));
    ASSERT_TRUE(info && info->create);
    EXPECT_EQ(info->base, registry.find(QStringLiteral("TControl")));
    ObjectNode node;
    node.pos = {7, 3};
    QObject* made = info->create(&parent, node);
    ASSERT_NE(qobject_cast<TImage*>(made), nullptr);
    EXPECT_EQ(made->parent(), &parent);

    QObject notAWidget;
    for (QObject* owner : {&notAWidget, static_cast<QObject*>(nullptr)}) {
        try {
            info->create(owner, node);
            ADD_FAILURE() << "created outside a widget";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.pos().line, 7);
            EXPECT_EQ(e.pos().column, 3);
        }
    }
}

TEST_F(PictureClasses, ImageListPropertiesSetTheListAndRejectAtTheValue) {
    const ClassInfo* info = registry.find(QStringLiteral("TCustomImageList"));
    ASSERT_NE(info, nullptr);
    // The class can still be used to set properties, but layouts cannot create one.
    EXPECT_FALSE(info->create) << "only the ribbon's list is created by layouts";
    EXPECT_EQ(info->base, nullptr);

    TCustomImageList list(nullptr);
    // This is a 64×32 sheet for Width 32 and Count 2. The test only checks that loading keeps
    // those numbers and the sheet's size.
    QImage sheet(64, 32, QImage::Format_ARGB32);
    sheet.fill(Qt::red);
    set(&list, "TCustomImageList", "FormatVersion", integer(1));
    set(&list, "TCustomImageList", "Width", integer(32));
    set(&list, "TCustomImageList", "height", integer(32));
    set(&list, "TCustomImageList", "Count", integer(2));
    set(&list, "TCustomImageList", "Bitmap", binary(QString(), picture_test::toPng(sheet)));
    // The checks below run only after loaded(), once every property has been set.
    list.loaded();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Width(), 32);
    EXPECT_EQ(list.sheet().size(), QSize(64, 32));

    // Each setter rejects an out-of-range value: a FormatVersion other than 1, a zero Width, a
    // negative Count, or bytes that do not decode as an image.
    EXPECT_FALSE(rejection(&list, "TCustomImageList", "FormatVersion", integer(2)).isEmpty());
    EXPECT_FALSE(rejection(&list, "TCustomImageList", "Width", integer(0)).isEmpty());
    EXPECT_FALSE(rejection(&list, "TCustomImageList", "Count", integer(-1)).isEmpty());
    EXPECT_FALSE(rejection(&list, "TCustomImageList", "Bitmap", binary(QString(), "junk")).isEmpty());
}

}  // namespace
