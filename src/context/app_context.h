#pragma once

#include "disasm/assembler.h"
#include "disasm/disassembler.h"
#include "display/color_table.h"
#include "display/log_font.h"
#include "labels/comment_table.h"
#include "labels/label_table.h"
#include "link/link.h"
#include "navigation/edited_list.h"
#include "navigation/jump_history.h"
#include "navigation/mark_list.h"
#include "platform/clock.h"
#include "platform/current_directory.h"
#include "platform/port_io.h"
#include "platform/profile.h"
#include "platform/shell.h"

namespace tavik {

// The program-wide objects, built once in main (or by a test) and passed by
// reference to every window. The platform services are borrowed; the
// program's own singletons live here.
class AppContext {
  public:
    AppContext(Profile& profileIn, Shell& shellIn, Clock& clockIn, CurrentDirectory& directoryIn,
               PortIo& port)
        : profile(profileIn),
          shell(shellIn),
          clock(clockIn),
          currentDirectory(directoryIn),
          link(port, clockIn) {
        // Branch targets and labelled lines show the user's labels.
        disassembler.SetLabels(&labels);
    }
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Profile& profile;
    Shell& shell;
    Clock& clock;
    CurrentDirectory& currentDirectory;
    CLink link;
    CDisassembler disassembler;
    // The Label Editor's op-code field; its address is set before each use.
    CAssembler assembler;
    ColorTable colors;
    // The display font the memory editor and the result list share; the
    // memory editor sets it from the profile and from its Fonts command.
    LogFont displayFont;
    MarkList marks;
    JumpHistory jumpHistory;
    EditedList edited;
    // Kept in CP932 and looked up in UTF-8: the disassembler reads the labels,
    // the row renderer the comments (CommentLookup), the Jump dialog both.
    LabelTable labels;
    CommentTable comments;
};

}  // namespace tavik
