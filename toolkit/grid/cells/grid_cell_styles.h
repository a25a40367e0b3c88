// The bits of a grid cell's two style words, CExtGridCell::GetStyle and
// CExtGridCell::GetStyleEx. Every bit has its name here and only here.
#pragma once

#include "framework/framework.h"

// The style word.
constexpr DWORD EGCS_TA_HORZ_MASK = 0x00000003;        // horizontal text alignment
constexpr DWORD EGCS_TA_HORZ_BY_TYPE = 0x00000000;     // left, or by value type (numbers right, dates centred)
constexpr DWORD EGCS_TA_HORZ_LEFT = 0x00000001;        //
constexpr DWORD EGCS_TA_HORZ_RIGHT = 0x00000002;       //
constexpr DWORD EGCS_TA_HORZ_CENTER = 0x00000003;      //
constexpr DWORD EGCS_TEXT_ELLIPSIS = 0x00000008;       // cut text ends in "..."
constexpr DWORD EGCS_TA_VERT_MASK = 0x00000030;        // vertical text alignment (0 or both centred)
constexpr DWORD EGCS_TA_VERT_TOP = 0x00000010;         //
constexpr DWORD EGCS_TA_VERT_BOTTOM = 0x00000020;      //
constexpr DWORD EGCS_NUMBERED_OUTER = 0x00000080;      // an outer cell shows its row or column number plus one
constexpr DWORD EGCS_ICA_HORZ_MASK = 0x00000300;       // icon and check mark across: left, right, centred
constexpr DWORD EGCS_ICA_HORZ_RIGHT = 0x00000200;      //
constexpr DWORD EGCS_ICA_HORZ_CENTER = 0x00000300;     //
constexpr DWORD EGCS_FOCUS_ARROW_ROOM = 0x00000800;    // room for the focus arrow always reserved
constexpr DWORD EGCS_ICA_VERT_MASK = 0x00003000;       // icon and check mark down: top, bottom, centred
constexpr DWORD EGCS_ICA_VERT_TOP = 0x00001000;        //
constexpr DWORD EGCS_ICA_VERT_BOTTOM = 0x00002000;     //
constexpr DWORD EGCS_FOCUS_ARROW_FOCUSED = 0x00008000; // the focus arrow beside the focused row or column only
constexpr DWORD EGCS_CHK_MASK = 0x00030000;            // check box, radio button, or both: indeterminate
constexpr DWORD EGCS_CHK_CHECK = 0x00010000;           //
constexpr DWORD EGCS_CHK_RADIO = 0x00020000;           //
constexpr DWORD EGCS_CHK_INDETERMINATE = 0x00030000;   //
constexpr DWORD EGCS_CHECKED = 0x00080000;             //
constexpr DWORD EGCS_SORT_ARROW = 0x00100000;          // header cells
constexpr DWORD EGCS_SORT_DESCENDING = 0x00200000;     //
constexpr DWORD EGCS_BUTTON_UPDOWN = 0x00400000;       // spin buttons
constexpr DWORD EGCS_PRESSED_UP = 0x00800000;          //
constexpr DWORD EGCS_PRESSED_DOWN = 0x01000000;        //
constexpr DWORD EGCS_BUTTON_DROPDOWN = 0x02000000;     //
constexpr DWORD EGCS_PRESSED_DROPDOWN = 0x04000000;    //
constexpr DWORD EGCS_BUTTON_ELLIPSIS = 0x08000000;     //
constexpr DWORD EGCS_PRESSED_ELLIPSIS = 0x10000000;    //
constexpr DWORD EGCS_READ_ONLY = 0x20000000;           //
constexpr DWORD EGCS_DEFAULT = 0x40000000;             // set by default; kept, copied and stored only
constexpr DWORD EGCS_NO_INPLACE_CONTROL = 0x80000000;  // no in-place editing

// The extended style word.
constexpr DWORD EGCSEX_NO_SORT = 0x00000001;             // a click on the outer header cell does not sort
constexpr DWORD EGCSEX_NO_DRAG = 0x00000002;             // the outer header cell cannot be dragged
constexpr DWORD EGCSEX_EDITOR_NO_FRAME = 0x00000004;     //
constexpr DWORD EGCSEX_EMPTY = 0x00000008;               // content hidden, still clickable and editable
constexpr DWORD EGCSEX_WRAP_WORDS = 0x00000010;          //
constexpr DWORD EGCSEX_NO_SORT_ARROW_OUTER = 0x00000020; // no sort arrow in an outer area
constexpr DWORD EGCSEX_NO_DIRECT_TYPING = 0x00000040;    //
constexpr DWORD EGCSEX_UNDEFINED = 0x00000080;           // no value yet
constexpr DWORD EGCSEX_SLIDER_VERTICAL = 0x00000100;     // the in-place slider cell's layout
constexpr DWORD EGCSEX_TEXT_AS_MEASURED = 0x00000200;    // the text part only as wide as the text
constexpr DWORD EGCSEX_NODE_HIDDEN = 0x00000400;         // a tree-grid node
constexpr DWORD EGCSEX_EDITOR_AUTO_SIZE = 0x00000800;    //
constexpr DWORD EGCSEX_BIT12 = 0x00001000;               // read and written by IsExtStyleBit12/SetExtStyleBit12 only
constexpr DWORD EGCSEX_GROUPED_STAYS = 0x00002000;       // a report column grouped by stays in the header
constexpr DWORD EGCSEX_EDITOR_NO_SELECT = 0x00004000;    // the text editor starts without a selection
constexpr DWORD EGCSEX_ACCEPT_ANY_TEXT = 0x00008000;     // any non-empty text is acceptable
constexpr DWORD EGCSEX_DISABLED_ELLIPSIS = 0x00010000;   //
constexpr DWORD EGCSEX_DISABLED_DROPDOWN = 0x00020000;   //
constexpr DWORD EGCSEX_DISABLED_UP = 0x00040000;         //
constexpr DWORD EGCSEX_DISABLED_DOWN = 0x00080000;       //
constexpr DWORD EGCSEX_INVISIBLE = 0x00100000;           // the cell is inert
constexpr DWORD EGCSEX_POPUP_REAPPLY_SAME = 0x00200000;  // choosing the current text in the popup list applies it
constexpr DWORD EGCSEX_MULTILINE_NO_WRAP = 0x00400000;   //
constexpr DWORD EGCSEX_RICH_EDITOR = 0x00800000;         // system number and currency cells
constexpr DWORD EGCSEX_BEST_FIT = 0x01000000;            // the outer header cell takes part in automatic best fit

// The state flags a cell is painted, measured and hit-tested with.
constexpr DWORD EGCPF_HOVER_BY_COLUMN = 0x00000001;          // the column under the pointer
constexpr DWORD EGCPF_HOVER_BY_ROW = 0x00000002;             // the row under the pointer (both: over the cell)
constexpr DWORD EGCPF_SELECTED_BY_COLUMN = 0x00000004;       // the whole column is selected
constexpr DWORD EGCPF_SELECTED_BY_ROW = 0x00000008;          // the whole row is selected
constexpr DWORD EGCPF_FOCUSED_BY_COLUMN = 0x00000010;        //
constexpr DWORD EGCPF_FOCUSED_BY_ROW = 0x00000020;           //
constexpr DWORD EGCPF_FOCUSED_CONTROL = 0x00000040;          // the grid or a child has the keyboard focus
constexpr DWORD EGCPF_OUTER_TRACKING_COLUMN = 0x00000080;    // the column of the tracked outer item
constexpr DWORD EGCPF_OUTER_TRACKING_ROW = 0x00000100;       // the row of the tracked outer item
constexpr DWORD EGCPF_OUTER_DND = 0x00000200;                // painted alone as a header's drag image
constexpr DWORD EGCPF_PRINTER = 0x00000400;                  //
constexpr DWORD EGCPF_PRINT_PREVIEW = 0x00000800;            //
constexpr DWORD EGCPF_PRINTING = 0x00001000;                 // a print page
constexpr DWORD EGCPF_PRINTING_RENDER_MASK = 0x00001C00;     //
constexpr DWORD EGCPF_NO_BUTTONS = 0x00002000;               // printing: no cell buttons
constexpr DWORD EGCPF_NO_SORT_ARROW = 0x00004000;            // the sort glyph is not painted
constexpr DWORD EGCPF_NO_FOCUS_ARROW = 0x00008000;           // printing: no focus-arrow strip
constexpr DWORD EGCPF_NO_BUTTON_ELLIPSIS_DOTS = 0x00010000;  // printing: the ellipsis button has no glyph
constexpr DWORD EGCPF_NO_BUTTON_DROPDOWN_ARROW = 0x00020000; // printing: the drop-down button has no glyph
constexpr DWORD EGCPF_CONTENT_EXPAND = 0x00080000;           // painting into the content-expand popup
