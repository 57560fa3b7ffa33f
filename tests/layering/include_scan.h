#pragma once

// The headers a source file asks for, found the way the preprocessor finds
// them: through comments, line splices and odd spacing, in #include and its
// kin, and in __has_include, so the layering check sees an include however
// it is written.
#include <string>
#include <vector>

namespace tavik::layering {

struct IncludeDirective {
    int line = 0;      // where the directive starts, from 1
    std::string name;  // between the delimiters; the macro's words when computed
    bool angled = false;
    bool computed = false;  // #include MACRO: which header it names is not known here
};

// Every #include, #include_next, #import and __has_include of a C, C++ or
// assembler source, in order. Text in comments and string literals is skipped.
std::vector<IncludeDirective> ScanIncludes(const std::string& text);

}  // namespace tavik::layering
