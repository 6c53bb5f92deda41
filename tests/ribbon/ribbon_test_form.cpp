#include "ribbon_test_form.h"

#include "forms/class_registry.h"
#include "forms/layout_reader.h"
#include "ribbon/ribbon_classes.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <stdexcept>

namespace ribbon_test {

using namespace ribbon;

namespace {

const forms::ClassRegistry& Registry() {
    static const forms::ClassRegistry* registry = [] {
        auto* r = new forms::ClassRegistry;
        RegisterRibbonClasses(*r);
        return r;
    }();
    return *registry;
}

// The ribbon part of the main window's layout: same names, captions, links and settings.
const char* const kLayout = R"(
object Form1: TForm
  Left = 0
  Top = 0
  Caption = 'Ribbon test'
  ClientHeight = 300
  ClientWidth = 1022
  Font.Height = -11
  Font.Name = 'Tahoma'
  TextHeight = 13
  object tdxr: TdxRibbon
    Left = 0
    Top = 0
    Width = 1022
    Height = 116
    BarManager = dxBarManager1
    ColorSchemeName = 'Blue'
    TabOrder = 0
    TabStop = False
    object tdxrTab1: TdxRibbonTab
      Caption = 'Project'
      Groups = <
        item
          ToolbarName = 'dxBarManager1Bar1'
        end
        item
          ToolbarName = 'dxBarManager1Bar2'
        end>
    end
    object tdxrTab2: TdxRibbonTab
      Active = True
      Caption = 'General'
      Groups = <
        item
          ToolbarName = 'dxBarManager1Bar3'
        end
        item
          ToolbarName = 'dxBarManager1Bar4'
        end
        item
          ToolbarName = 'dxBarManager1Bar5'
        end
        item
          ToolbarName = 'dxBarManager1Bar6'
        end>
    end
  end
  object dxRibbonStatusBar1: TdxRibbonStatusBar
    Left = 0
    Top = 277
    Width = 1022
    Height = 23
    Panels = <>
    Ribbon = tdxr
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clDefault
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = []
  end
  object dxBarManager1: TdxBarManager
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = []
    Categories.Strings = (
      'Default')
    Categories.ItemsVisibles = (
      2)
    Categories.Visibles = (
      True)
    ImageOptions.Images = cxImageList1
    ImageOptions.LargeImages = cxImageList1
    PopupMenuLinks = <>
    UseSystemFont = True
    DockControlHeights = (
      0
      0
      0
      0)
    object dxBarManager1Bar1: TdxBar
      Caption = 'New'
      CaptionButtons = <>
      DockedLeft = 0
      DockedTop = 0
      FloatLeft = 1056
      FloatTop = 8
      FloatClientWidth = 0
      FloatClientHeight = 0
      ItemLinks = <
        item
          Visible = True
          ItemName = 'dxBarLargeButton1'
        end
        item
          Visible = True
          ItemName = 'dxBarLargeButton3'
        end>
      OneOnRow = True
      Row = 0
      UseOwnFont = False
      Visible = True
      WholeRow = False
    end
    object dxBarManager1Bar2: TdxBar
      Caption = 'Manage'
      CaptionButtons = <>
      ItemLinks = <
        item
          Visible = True
          ItemName = 'dxBarLargeButton2'
        end>
      OneOnRow = True
      Row = 0
      UseOwnFont = False
      Visible = True
      WholeRow = False
    end
    object dxBarManager1Bar3: TdxBar
      Caption = 'View'
      CaptionButtons = <>
      ItemLinks = <
        item
          Visible = True
          ItemName = 'dxBarLargeButton6'
        end
        item
          Visible = True
          ItemName = 'dxBarLargeButton4'
        end>
      Visible = True
    end
    object dxBarManager1Bar4: TdxBar
      Caption = 'Design'
      CaptionButtons = <>
      ItemLinks = <
        item
          Visible = True
          ItemName = 'dxBarLargeButton5'
        end
        item
          Visible = True
          ItemName = 'dxBarLargeButton7'
        end>
      Visible = True
    end
    object dxBarManager1Bar5: TdxBar
      Caption = 'MSI'
      CaptionButtons = <>
      ItemLinks = <
        item
          Visible = True
          ItemName = 'dxBarLargeButton12'
        end
        item
          BeginGroup = True
          Visible = True
          ItemName = 'dxBarLargeButton11'
        end>
      Visible = True
    end
    object dxBarManager1Bar6: TdxBar
      Caption = 'Run'
      CaptionButtons = <>
      ItemLinks = <
        item
          Visible = True
          ItemName = 'dxBarLargeButton9'
        end
        item
          Visible = True
          ItemName = 'dxBarLargeButton10'
        end
        item
          Visible = True
          ItemName = 'dxBarLargeButton8'
        end>
      Visible = True
    end
    object dxBarLargeButton1: TdxBarLargeButton
      Caption = 'Quick Start'
      Category = 0
      Hint = 'Quick Start'
      Visible = ivAlways
    end
    object dxBarLargeButton2: TdxBarLargeButton
      Caption = 'Project Setup'
      Category = 0
      Hint = 'Project Setup'
      Visible = ivAlways
      LargeImageIndex = 3
      SyncImageIndex = False
      ImageIndex = -1
    end
    object dxBarLargeButton3: TdxBarLargeButton
      Caption = 'Basic Setup'
      Category = 0
      Hint = 'Basic Setup'
      Visible = ivAlways
    end
    object dxBarLargeButton4: TdxBarLargeButton
      Caption = 'MSI'
      Category = 0
      Hint = 'MSI'
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 4
      OnClick = dxBarLargeButton6Click
      LargeImageIndex = 0
    end
    object dxBarLargeButton5: TdxBarLargeButton
      Caption = 'Product Details'
      Category = 0
      Hint = 'Product Details'
      Visible = ivAlways
    end
    object dxBarLargeButton6: TdxBarLargeButton
      Caption = 'Design'
      Category = 0
      Hint = 'Design'
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 4
      Down = True
      OnClick = dxBarLargeButton6Click
      LargeImageIndex = 2
    end
    object dxBarLargeButton7: TdxBarLargeButton
      Caption = 'Deploy'
      Category = 0
      Hint = 'Deploy'
      Visible = ivAlways
    end
    object dxBarLargeButton8: TdxBarLargeButton
      Caption = 'Reset'
      Category = 0
      Hint = 'Reset'
      Visible = ivAlways
    end
    object dxBarLargeButton9: TdxBarLargeButton
      Caption = 'Run'
      Category = 0
      Hint = 'Run'
      Visible = ivAlways
      LargeImageIndex = 4
    end
    object dxBarLargeButton10: TdxBarLargeButton
      Caption = 'Debug'
      Category = 0
      Hint = 'Debug'
      Visible = ivAlways
    end
    object dxBarLargeButton11: TdxBarLargeButton
      Caption = 'Find'
      Category = 0
      Hint = 'Find'
      Visible = ivAlways
      LargeImageIndex = 1
    end
    object dxBarLargeButton12: TdxBarLargeButton
      Caption = 'Options'
      Category = 0
      Hint = 'Options'
      Visible = ivAlways
    end
  end
  object cxImageList1: TcxImageList
    FormatVersion = 1
    Height = 32
    Width = 32
    Count = 5
    Bitmap = @IMAGES@
  end
end
)";

template <class T>
T* ByCaption(const QObject* root, const QString& caption) {
    for (T* object : root->findChildren<T*>())
        if (object->Caption() == caption) return object;
    throw std::logic_error("no such caption in the test layout: " + caption.toStdString());
}

}  // namespace

QByteArray TestIconsPng(int count) {
    QImage sheet(32 * count, 32, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i) {
        const QColor colour = QColor::fromHsv((i * 67) % 360, 170, 220);
        painter.setPen(colour.darker(160));
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(32 * i + 3.5, 3.5, 25, 25), 4, 4);
    }
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "PNG");
    return png;
}

QString TestLayoutText(const QString& images) {
    const QString bitmap =
        images.isEmpty() ? QStringLiteral("{ %1 }").arg(QString::fromLatin1(TestIconsPng().toHex())) : images;
    return QString::fromUtf8(kLayout).replace(QStringLiteral("@IMAGES@"), bitmap);
}

std::unique_ptr<TestRibbon> LoadTestRibbon(const QString& text) {
    // The layout's positions stay as written whatever this machine's fonts measure.
    forms::TForm::SetTextHeightMeasure([](const QFont&) { return 13; });
    auto loaded = std::make_unique<TestRibbon>();
    loaded->form = std::make_unique<forms::TForm>();
    TestRibbon* self = loaded.get();
    forms::PublishedMethods methods;
    methods.Add(QStringLiteral("dxBarLargeButton6Click"), [self](QObject* sender) {
        const auto* design = self->Button(QStringLiteral("Design"));
        const auto* msi = self->Button(QStringLiteral("MSI"));
        self->clicks << QStringLiteral("%1 design=%2 msi=%3")
                            .arg(sender ? sender->objectName() : QStringLiteral("-"))
                            .arg(int(design->Down()))
                            .arg(int(msi->Down()));
    });
    forms::ReadLayout(loaded->form.get(), {text, &Registry(), QStringLiteral("TForm"), &methods});
    loaded->ribbon = loaded->form->findChild<TdxRibbon*>();
    loaded->manager = loaded->form->findChild<TdxBarManager*>();
    loaded->statusBar = loaded->form->findChild<TdxRibbonStatusBar*>();
    return loaded;
}

TdxBarLargeButton* TestRibbon::Button(const QString& caption) const {
    return ByCaption<TdxBarLargeButton>(form.get(), caption);
}
TdxBar* TestRibbon::Bar(const QString& caption) const { return ByCaption<TdxBar>(form.get(), caption); }
TdxRibbonTab* TestRibbon::Tab(const QString& caption) const { return ByCaption<TdxRibbonTab>(form.get(), caption); }

QStringList GroupCaptions(const RibbonLayout& layout) {
    QStringList captions;
    for (const GroupBox& group : layout.groups) captions << group.captionText;
    return captions;
}

QStringList ButtonCaptions(const GroupBox& group) {
    QStringList captions;
    for (const ButtonBox& box : group.buttons) captions << box.button->Caption();
    return captions;
}

const GroupBox& GroupNamed(const RibbonLayout& layout, const QString& caption) {
    for (const GroupBox& group : layout.groups)
        if (group.captionText == caption) return group;
    throw std::logic_error("no group shown with caption " + caption.toStdString());
}

QRect ButtonRect(const TdxRibbon& ribbon, const TdxBarLargeButton* button) {
    const ButtonBox* box = ribbon.Layout().FindButton(button);
    return box ? box->rect : QRect();
}

}  // namespace ribbon_test
