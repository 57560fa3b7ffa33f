#pragma once

#include <string>

#include "search/search_types.h"

namespace tavik {

// The line the Search History list shows for record `index`.
std::string HistoryLine(int index, const HistoryRecord& record);

}  // namespace tavik
