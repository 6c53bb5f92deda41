/*
 * Registers TImage and TCustomImageList with the layout loader, mapping each layout property to a
 * handler that converts its value and reports bad input as a LayoutError at that value's position.
 * A TImage accepts only embedded JPEG picture data and refuses the fitting flags when set to True.
 * Image-list sizes and counts are range-checked here before they reach the list.
 */
#include "forms/pictures/picture_classes.h"

#include "forms/pictures/image_list.h"
#include "forms/pictures/jpeg_image.h"
#include "forms/pictures/picture_control.h"

#include <memory>

namespace forms {

namespace {

void setPictureData(TImage& image, const Value& value, LoadContext&) {
    const QByteArray& bytes = toBinary(value);
    // The kind is compared without regard to case; any kind other than TJPEGImage is refused.
    if (value.binaryKind.compare(QLatin1String("TJPEGImage"), Qt::CaseInsensitive) != 0)
        throw LayoutError(value.pos, QStringLiteral("unknown picture kind '%1'").arg(value.binaryKind));
    // A damaged file loads too: it is reported when the picture is first shown.
    auto picture = std::make_unique<TJPEGImage>();
    picture->loadFromBytes(bytes);
    image.SetPicture(std::move(picture));
}

// Reads an integer and refuses zero or below; Width = 0 gives "Width must be positive, not 0".
int positive(const Value& value, const char* name) {
    const int n = toInt(value);
    if (n <= 0)
        throw LayoutError(value.pos, QStringLiteral("%1 must be positive, not %2").arg(QLatin1String(name)).arg(n));
    return n;
}

}  // namespace

void registerPictureClasses(ClassRegistry& registry) {
    auto image = registry.registerClass<TImage>(
        QStringLiteral("TImage"), QStringLiteral("TControl"), [](QObject* parent, const ObjectNode& node) -> QObject* {
            auto* widget = qobject_cast<QWidget*>(parent);
            // qobject_cast yields null for a parent that is not a widget, such as a non-visual
            // component.
            if (!widget) throw LayoutError(node.pos, QStringLiteral("a TImage must be placed on a visual control"));
            return new TImage(widget);
        });
    image.property(QStringLiteral("Picture.Data"), setPictureData);
    // The picture is always shown as it is; the other ways of fitting it are not part of this program.
    for (const char* name : {"Stretch", "Center", "Proportional", "Transparent", "AutoSize", "IncrementalDisplay"}) {
        const QString path = QLatin1String(name);
        // Each handler keeps its own copy of the name for its message; a False value is accepted
        // and does nothing.
        image.property(path, [path](TImage&, const Value& v, LoadContext&) {
            if (toBool(v)) throw LayoutError(v.pos, QStringLiteral("%1 = True is not supported").arg(path));
        });
    }

    registry.registerClass<TCustomImageList>(QStringLiteral("TCustomImageList"), QString())
        .property(QStringLiteral("FormatVersion"),
                  [](TCustomImageList&, const Value& v, LoadContext&) {
                      // Only format version 1 is accepted.
                      if (const int version = toInt(v); version != 1)
                          throw LayoutError(
                              v.pos, QStringLiteral("image list format version %1 is not supported").arg(version));
                  })
        .property(QStringLiteral("Width"),
                  [](TCustomImageList& list, const Value& v, LoadContext&) { list.SetWidth(positive(v, "Width")); })
        .property(QStringLiteral("Height"),
                  [](TCustomImageList& list, const Value& v, LoadContext&) { list.SetHeight(positive(v, "Height")); })
        .property(QStringLiteral("Count"),
                  [](TCustomImageList& list, const Value& v, LoadContext&) {
                      const int count = toInt(v);
                      if (count < 0)
                          throw LayoutError(v.pos, QStringLiteral("Count must not be negative, not %1").arg(count));
                      list.SetCount(count);
                  })
        .property(QStringLiteral("Bitmap"), [](TCustomImageList& list, const Value& v, LoadContext&) {
            // The list's own exception is rethrown as a LayoutError so the message points at the
            // Bitmap value in the layout.
            try {
                list.SetBitmap(toBinary(v));
            } catch (const Exception& e) {
                throw LayoutError(v.pos, e.message());
            }
        });
}

}  // namespace forms
