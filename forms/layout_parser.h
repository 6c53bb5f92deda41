#pragma once
// Reads the text of a declared layout into an ObjectNode tree. Knows nothing
// of classes or properties: that is the reader's job.
//
//   object Form1: TForm1
//     Caption = 'Form1'            string ('' escapes a quote, #13 joins a char code)
//     Font.Height = -11            integer, dotted path
//     Ratio = 1.5                  float
//     Align = alClient             identifier (also True / False / references)
//     BorderIcons = [biSystemMenu, biMinimize]   set
//     Values = ( 1 'two' three )   list
//     Groups = <                   collection
//       item
//         ToolbarName = 'dxBarManager1Bar1'
//       end>
//     Data = { 0A0B0C }            binary, hex digits
//     Picture.Data = embed('TJPEGImage', ':/artwork/design_view.jpg')
//                                  binary from an embedded resource, with a kind
//     object Child: TClass ... end
//   end
//
// Comments run from // to the end of the line.

#include "forms/layout_error.h"
#include "forms/layout_value.h"

#include <QString>

namespace forms {

// Throws LayoutError naming the line and column of the first fault.
ObjectNode parseLayout(const QString& text);

}  // namespace forms
