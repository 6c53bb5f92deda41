/*
 * Registers TImage and TCustomImageList with the class registry, together with a setter for each
 * property a layout may give them. Each setter converts the parsed Value and turns anything
 * unacceptable into a LayoutError at the value's position, so the reader can name its line and
 * column. TImage takes its picture only as TJPEGImage binary data and rejects the fitting flags
 * when they are True; the image list checks its format version, sizes and count before passing
 * them on.
 */
#include "picture_classes.h"

#include "image_list.h"
#include "jpeg_image.h"
#include "picture_control.h"

#include <memory>

namespace forms {

namespace {

void SetPictureData(TImage& image, const Value& value, LoadContext&) {
    const QByteArray& bytes = ToBinary(value);
    // The kind is compared without regard to case; plain hex data has an empty kind and is
    // rejected as unknown kind ''.
    if (value.binaryKind.compare(QLatin1String("TJPEGImage"), Qt::CaseInsensitive) != 0)
        throw LayoutError(value.pos, QStringLiteral("unknown picture kind '%1'").arg(value.binaryKind));
    // A damaged file loads too: it is reported when the picture is first shown.
    auto picture = std::make_unique<TJPEGImage>();
    picture->LoadFromBytes(bytes);
    // The image takes ownership of the picture.
    image.SetPicture(std::move(picture));
}

int Positive(const Value& value, const char* name) {
    const int n = ToInt(value);
    // Zero is rejected too: Width = 0 fails with "Width must be positive, not 0".
    if (n <= 0) throw LayoutError(value.pos, QStringLiteral("%1 must be positive, not %2").arg(QLatin1String(name)).arg(n));
    return n;
}

}  // namespace

void RegisterPictureClasses(ClassRegistry& registry) {
    auto image = registry.Register<TImage>(
        QStringLiteral("TImage"), QStringLiteral("TControl"), [](QObject* parent, const ObjectNode& node) -> QObject* {
            // TImage is a widget, so its parent must be one; a non-visual parent fails at the
            // child's own position.
            auto* widget = qobject_cast<QWidget*>(parent);
            if (!widget) throw LayoutError(node.pos, QStringLiteral("a TImage must be placed on a visual control"));
            return new TImage(widget);
        });
    image.Property(QStringLiteral("Picture.Data"), SetPictureData);
    // The picture is always shown as it is; the other ways of fitting it are not part of this program.
    for (const char* name : {"Stretch", "Center", "Proportional", "Transparent", "AutoSize", "IncrementalDisplay"}) {
        const QString path = QLatin1String(name);
        // path is captured by value so that each setter names its own property; False is accepted
        // and changes nothing.
        image.Property(path, [path](TImage&, const Value& v, LoadContext&) {
            if (ToBool(v)) throw LayoutError(v.pos, QStringLiteral("%1 = True is not supported").arg(path));
        });
    }

    registry.Register<TCustomImageList>(QStringLiteral("TCustomImageList"), QString())
        .Property(QStringLiteral("FormatVersion"),
                  [](TCustomImageList&, const Value& v, LoadContext&) {
                      // Only format version 1 is accepted.
                      if (const int version = ToInt(v); version != 1)
                          throw LayoutError(v.pos, QStringLiteral("image list format version %1 is not supported").arg(version));
                  })
        .Property(QStringLiteral("Width"), [](TCustomImageList& list, const Value& v, LoadContext&) { list.SetWidth(Positive(v, "Width")); })
        .Property(QStringLiteral("Height"), [](TCustomImageList& list, const Value& v, LoadContext&) { list.SetHeight(Positive(v, "Height")); })
        .Property(QStringLiteral("Count"),
                  [](TCustomImageList& list, const Value& v, LoadContext&) {
                      const int count = ToInt(v);
                      // Unlike Width and Height, a Count of 0 is allowed.
                      if (count < 0) throw LayoutError(v.pos, QStringLiteral("Count must not be negative, not %1").arg(count));
                      list.SetCount(count);
                  })
        .Property(QStringLiteral("Bitmap"), [](TCustomImageList& list, const Value& v, LoadContext&) {
            try {
                list.SetBitmap(ToBinary(v));
            } catch (const Exception& e) {
                // An Exception from SetBitmap is rethrown as a LayoutError at the Bitmap value's
                // position.
                throw LayoutError(v.pos, e.Message());
            }
        });
}

}  // namespace forms
