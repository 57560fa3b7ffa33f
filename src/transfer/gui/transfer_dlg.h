#pragma once

#include <string>

#include <QFileDialog>

#include "protocol/memory_regions.h"

class QLineEdit;

namespace tavik::gui {

namespace transfer_ids {
inline constexpr int IDC_START_ADDRESS = 1003;
inline constexpr int IDC_END_ADDRESS = 1004;  // read-only and empty for an upload
}  // namespace transfer_ids

// Memory Up/Down Load: the file dialog with a start and an end address below
// it. A save asks for a file to write ("Save from PSX "), an upload for one to
// read ("Upload to PSX "); neither asks before overwriting nor checks that the
// file exists. An address field reads its text when it loses the focus (and
// when the dialog is accepted) and shows the address again as "%08X".
class CMemLoadDlg final : public QFileDialog {
    Q_OBJECT
  public:
    CMemLoadDlg(bool isUpload, PsxAddress start, PsxAddress end, QWidget* parent = nullptr);

    bool isUpload() const { return isUpload_; }
    PsxAddress startAddress() const { return startAddress_; }
    PsxAddress endAddress() const { return endAddress_; }
    // The chosen file after OK; empty when there is none.
    std::string fileName() const;

    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* AddAddressRow(const QString& label, int id);
    void ShowEveryFile();
    void ReadField(QLineEdit* field);

    bool isUpload_;
    PsxAddress startAddress_;
    PsxAddress endAddress_;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
};

}  // namespace tavik::gui
