#!/usr/bin/env python3
"""The layer check on small trees: each case writes a few files and says
which problems the check must find (by a word of each line), or none."""
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location("check_layers", os.path.join(HERE, "..", "..", "tools", "check-layers.py"))
check_layers = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(check_layers)

CASES = [
    ("a clean tree", {
        "toolkit/frame/frame_messages.h": 'constexpr char kA[] = "CExtButton::g_nMsgA";\n',
        "toolkit/frame/button.h": "class CExtButton : public CButton\n{\n};\n",
        "toolkit/frame/button.cpp": '#include "toolkit/frame/button.h"\n'
                                    '// the comment may say "CExtToolControlBar::g_nMsgX"\n'
                                    'bool b = IsKindOfClassNamed(p, "CExtButton");\n',
        "toolkit/menu/menu.cpp": '#include "toolkit/frame/button.h"\n',
        "CMakeLists.txt": "if(NOT S_SOURCES)\n  message(FATAL_ERROR \"no sources\")\nendif()\n",
    }, []),
    ("an include of a later subsystem", {
        "toolkit/frame/a.cpp": '#include "toolkit/menu/b.h"\n',
        "toolkit/menu/b.h": "\n",
    }, ["later subsystem"]),
    ("a subsystem inside another's folder: the longest folder decides", {
        "toolkit/toolbar/iconedit/edit.cpp": '#include "toolkit/controls/scroll.h"\n#include "toolkit/toolbar/bar.h"\n',
        "toolkit/controls/scroll.h": "\n",
        "toolkit/controls/scroll.cpp": '#include "toolkit/toolbar/bar.h"\n',
        "toolkit/toolbar/bar.h": "\n",
        "toolkit/toolbar/bar.cpp": '#include "toolkit/toolbar/iconedit/edit.h"\n',
        "toolkit/toolbar/iconedit/edit.h": "\n",
    }, ["toolkit/toolbar/iconedit is a later subsystem than toolkit/toolbar"]),
    ("the theme's core including a theme class or a painter", {
        "toolkit/theme/core/holder.cpp": '#include "toolkit/theme/themes/xp.h"\n#include "toolkit/theme/paint/menus.h"\n',
        "toolkit/theme/themes/xp.h": "\n",
        "toolkit/theme/themes/xp.cpp": '#include "toolkit/theme/core/holder.h"\n#include "toolkit/theme/paint/menus.h"\n',
        "toolkit/theme/core/holder.h": "\n",
        "toolkit/theme/paint/menus.h": "\n",
        "toolkit/theme/paint/menus.cpp": '#include "toolkit/theme/core/holder.h"\n#include "toolkit/theme/themes/xp.h"\n',
    }, ["core/ includes", "core/ includes", "(themes/) includes"]),
    ("an upward class name", {
        "toolkit/theme/paint.cpp": 'bool b = IsKindOfClassNamed(p, "CExtToolControlBar");\n',
    }, ["names a class"]),
    ("an upward class name declared in the lower subsystem's header", {
        "toolkit/theme/core/theme_class_names.h": 'constexpr char kToolBar[] = "CExtToolControlBar";\n',
        "toolkit/theme/paint.cpp": 'bool b = IsKindOfClassNamed(p, ext_class_name::kToolBar);\n',
    }, []),
    ("an upward window class", {
        "toolkit/theme/paint.cpp": 'bool b = lstrcmpiA(sz, "Talvex-SizeGripper") == 0;\n',
        "toolkit/frame/gripper.cpp": 'const char CExtWSGripper::g_szClassName[] = "Talvex-SizeGripper";\n',
    }, ["window class"]),
    ("a message name spelled outside its header", {
        "toolkit/frame/button.cpp": 'UINT n = RegisterWindowMessageA("CExtPopupMenuWnd::g_nMsgPrepareMenu");\n',
    }, ["registered message"]),
    ("a message name declared twice", {
        "toolkit/frame/frame_messages.h": 'constexpr char kA[] = "CExtPopupMenuWnd::g_nMsgA";\n',
        "toolkit/menu/menu_messages.h": 'constexpr char kA[] = "CExtPopupMenuWnd::g_nMsgA";\n',
    }, ["declared again"]),
    ("a class name declared in two subsystems' headers", {
        "toolkit/theme/core/theme_class_names.h": 'constexpr char kRibbonPopup[] = "CExtRibbonPopupMenuWnd";\n',
        "toolkit/menu/menu_class_names.h": 'constexpr char kRibbonPopup[] = "CExtRibbonPopupMenuWnd";\n',
    }, ["declared again"]),
    ("guards", {
        "framework/exceptions.cpp": '#if __has_include("framework/app.h")\n#endif\n',
        "tests/framework/core_test.cpp": '#if __has_include("framework/archive.h")\n#endif\n',
        "client/client.rc": '#include "client/ids.h"\n#if __has_include("dialogs.rc")\n#include "dialogs.rc"\n#endif\n',
        "auction/CMakeLists.txt": "if(AUCTION_SOURCES)\n  add_library(auction STATIC ${AUCTION_SOURCES})\nendif()\n",
        "framework/CMakeLists.txt": "if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/platform.cpp)\nendif()\n",
    }, ["__has_include", "__has_include", "__has_include", "branch on", "branch on"]),
    ("CMake branches on variables that hold sources or resources", {
        # Named as a list of sources or resources.
        "framework/CMakeLists.txt": "set(FRAMEWORK_RESOURCES \"\")\ninclude(window.cmake)\n"
                                    "if(FRAMEWORK_RESOURCES)\n  add_library(framework_res OBJECT ${FRAMEWORK_RESOURCES})\n"
                                    "endif()\nif(NOT LEGACY_SRCS)\nendif()\n",
        # Filled with files, in this file or in another one.
        "framework/window.cmake": "list(APPEND FRAMEWORK_PARTS ${CMAKE_CURRENT_LIST_DIR}/window.cpp)\n",
        "toolkit/CMakeLists.txt": "if(FRAMEWORK_PARTS)\nendif()\nset(_icons a.rc b.rc)\nelseif(${_icons})\n"
                                  "file(GLOB _found CONFIGURE_DEPENDS *.cpp)\nif(NOT _found)\nendif()\n",
    }, ["CMakeLists.txt:3: a branch", "CMakeLists.txt:6: a branch", "toolkit/CMakeLists.txt:1:",
        "toolkit/CMakeLists.txt:4:", "toolkit/CMakeLists.txt:6:"]),
    ("CMake branches on other variables, or loud ones on sources", {
        "toolkit/CMakeLists.txt": "set(LIBS user32 gdi32)\nif(LIBS)\nendif()\nif(IMAGEMAGICK_CONVERT)\nendif()\n"
                                  "if(NOT S_SOURCES)\n  message(FATAL_ERROR \"no sources\")\nendif()\n"
                                  "file(GLOB _fragments *.cmake)\nif(_fragments)\nendif()\n"
                                  "# if(OLD_SOURCES) in a comment\n",
    }, []),
]

# Orders of libraries and how many of them stand below the library of their
# parent folder.
NESTING = [
    ("a subfolder's library above its parent's", ["toolkit/toolbar", "toolkit/controls", "toolkit/toolbar/iconedit"], 0),
    ("a subfolder's library below its parent's", ["toolkit/controls/tabs", "toolkit/docking", "toolkit/controls"], 1),
    ("two levels, the middle one below its parent", ["toolkit/grid/tree/print", "toolkit/grid", "toolkit/grid/tree"], 2),
    ("a sibling with a common prefix is no subfolder", ["toolkit/toolbarx", "toolkit/toolbar"], 0),
]


class CheckLayersCases(unittest.TestCase):
    def test_cases(self):
        for title, files, expected in CASES:
            with self.subTest(title), tempfile.TemporaryDirectory() as root:
                for rel, text in files.items():
                    path = os.path.join(root, rel)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                problems = check_layers.check(root)
                self.assertEqual(len(expected), len(problems), "\n".join(problems))
                for word in expected:
                    self.assertTrue(any(word in p for p in problems), "%r not in %s" % (word, problems))

    def test_nesting(self):
        for title, order, count in NESTING:
            with self.subTest(title):
                problems = check_layers.nesting_problems(order)
                self.assertEqual(count, len(problems), "\n".join(problems))
                for p in problems:
                    self.assertIn("stands below it", p)
        # The project's own order keeps the rule.
        self.assertEqual([], check_layers.nesting_problems(check_layers.TOOLKIT_ORDER))


if __name__ == "__main__":
    unittest.main()
