#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/profile.h"

namespace tavik::gui {

// "Graphic View ": the values of the result editor's cursor line across the
// snapshots, as a step line on black; the selected snapshot's step is green.
// A top-level window whatever its parent. The close box only reports (the
// result editor hides the window); closing never destroys it.
class CResultGraph : public QWidget {
    Q_OBJECT
  public:
    CResultGraph(Profile& profile, std::function<void()> onClosed, QWidget* parent = nullptr);

    // Copies the values, so a later change of the result list can never
    // leave the window painting from freed or moved rows; repaints.
    void SetGraphData(std::span<const std::uint32_t> values, int selectedColumn);
    // No data: the window shows black only.
    void ClearGraphData();
    // "Graph" section: its place (PlaceToStore), only in the normal state.
    void SaveSettings();

    const std::vector<std::uint32_t>& values() const { return values_; }
    int selectedColumn() const { return selectedColumn_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    Profile& profile_;
    std::function<void()> onClosed_;
    std::vector<std::uint32_t> values_;
    int selectedColumn_ = 0;
};

}  // namespace tavik::gui
