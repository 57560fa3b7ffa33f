// The cartridge's command set on top of the byte layer.
#include "link/link.h"

#include <algorithm>

#include "protocol/little_endian.h"

namespace tavik {

namespace {

std::uint8_t Code(LinkCommand command) {
    return static_cast<std::uint8_t>(command);
}
}  // namespace

bool CLink::ReadMemory(PsxAddress address, std::uint32_t count, std::uint8_t* buffer) {
    // A zero count is refused. The start address is checked before any backend is used, so a
    // remote target gets the same check.
    if (count == 0 || !IsReadableAddress(address)) return false;
    if (remote_) return remote_->ReadMemory(address, count, buffer);
    if (!SendCommand(Code(LinkCommand::ReadMemory))) return false;
    // The cartridge sends the kReadSync marker bytes in order before it accepts the address and
    // count.
    for (std::uint8_t marker : kReadSync)
        if (!WaitForByte(marker, false)) return false;
    SendWord(address);
    SendWord(count);
    std::uint8_t sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t byte = ReceiveByte();
        buffer[i] = byte;
        // The checksum is the byte sum modulo 256: 0xF0 plus 0x20 gives 0x10.
        sum = static_cast<std::uint8_t>(sum + byte);
    }
    // After a stall, ReceiveByte returns zeros, so the stall is checked before the checksum is
    // compared.
    if (stalled_) return false;
    if (ReceiveByte() != sum) return false;
    // Two zero words, then the two kTransferOk bytes, close the transfer.
    SendWord(0);
    SendWord(0);
    if (ReceiveByte() != kTransferOk[0]) return false;
    if (ReceiveByte() != kTransferOk[1]) return false;
    return !stalled_;
}

bool CLink::WriteMemory(PsxAddress address, std::uint32_t count, const std::uint8_t* data) {
    // Only the start address is checked, not the end.
    if (!IsWritableAddress(address)) return false;
    if (remote_) return remote_->WriteMemory(address, count, data);
    if (!SendCommand(Code(LinkCommand::WriteMemory))) return false;
    SendWord(address);
    SendWord(count);
    // A zero byte goes before the data. No checksum comes back, so success means only that no wait
    // stalled.
    ExchangeByte(0x00);
    for (std::uint32_t i = 0; i < count; ++i) ExchangeByte(data[i]);
    return !stalled_;
}

bool CLink::Halt() {
    if (remote_) return remote_->Halt();
    return SendCommand(Code(LinkCommand::Halt));
}

bool CLink::Resume() {
    if (remote_) return remote_->Resume();
    return SendCommand(Code(LinkCommand::Resume));
}

std::int64_t CLink::QueryStatus(bool resume) {
    if (remote_) {
        const std::int64_t status = remote_->QueryStatus();
        // Resume is sent only when the status came through; its own result is not checked.
        if (status != -1 && resume) remote_->Resume();
        return status;
    }
    if (!SendCommand(Code(LinkCommand::QueryStatus))) return -1;
    const std::uint32_t status = ReceiveWord();
    if (stalled_) return -1;
    if (resume) Resume();
    // The 32-bit status is widened to 64 bits, so a status word of 0xFFFFFFFF can never be
    // mistaken for -1.
    return status;
}

bool CLink::GetRegisters() {
    if (remote_) {
        std::array<std::uint32_t, kTransferredRegisters> received{};
        if (!remote_->GetRegisters(received)) return false;
        std::copy(received.begin(), received.end(), regs.begin());
        return true;
    }
    // A cartridge that is not Caetla-type has no register command; this returns true and leaves
    // regs as they were.
    if (!isCaetla) return true;
    if (!SendCommand(Code(LinkCommand::GetRegisters))) return false;
    std::array<std::uint32_t, kTransferredRegisters> received{};
    for (auto& word : received) word = ReceiveWord();
    // A transfer cut short must not leave half-new registers behind.
    if (stalled_) return false;
    std::copy(received.begin(), received.end(), regs.begin());
    return true;
}

bool CLink::SetRegister(int index, std::uint32_t value) {
    if (remote_) return remote_->SetRegister(index, value);
    if (!SendCommand(Code(LinkCommand::SetRegister))) return false;
    // The register index goes out as one byte.
    ExchangeByte(static_cast<std::uint8_t>(index));
    SendWord(value);
    return !stalled_;
}

bool CLink::SetBreakpoint(PsxAddress address) {
    const std::uint32_t control = BreakControl();
    if (remote_) return remote_->SetBreakpoint(address, control, dataMask, execMask);
    if (!SendCommand(Code(LinkCommand::Breakpoint))) return false;
    SendWord(address);
    SendWord(control);
    SendWord(dataMask);
    SendWord(execMask);
    return !stalled_;
}

void CLink::ClearBreakpoint() {
    if (remote_) {
        // Clearing sends address 0 with the disarmed control word and the current masks; any
        // failure is ignored.
        remote_->SetBreakpoint(0, kBreakControlDisarmed, dataMask, execMask);
        return;
    }
    if (!SendCommand(Code(LinkCommand::Breakpoint))) return;
    SendWord(0);
    SendWord(kBreakControlDisarmed);
    SendWord(dataMask);
    SendWord(execMask);
}

void CLink::DetectCaetla() {
    if (remote_) return;  // a stub is no cartridge: nothing at the signature's address
    // The buffer starts as spaces, so a failed read leaves spaces to compare. isCaetla is only
    // ever set here, never cleared.
    std::uint8_t text[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    ReadMemory(kCaetlaSignatureAddress, sizeof text, text);
    if (std::equal(text, text + sizeof text, kCaetlaSignature.begin())) isCaetla = 1;
}

bool CLink::AcknowledgeBreak() {
    // The stall flag is cleared here because this path never goes through SendCommand.
    stalled_ = false;
    if (remote_) {
        std::uint32_t pc = 0;
        if (!remote_->AcknowledgeBreak(pc)) return false;
        breakPc = pc;
        return GetRegisters();
    }
    // This is a passive wait: it only peeks at the data port until the break signal shows, and
    // sends nothing.
    if (!WaitForByte(kBreakSignal, true)) return false;
    SendWord(0);
    if (stalled_) return false;
    // A hit whose address did not come through is no hit to show: the old
    // breakPc would put the caret on the wrong instruction.
    std::uint8_t bytes[4] = {};
    // The break PC is fetched with a full ReadMemory command from kBreakPcAddress.
    if (!ReadMemory(kBreakPcAddress, sizeof bytes, bytes)) return false;
    breakPc = LoadLittle32(bytes);
    return GetRegisters();
}

std::uint32_t CLink::ReadWord(PsxAddress address) {
    std::uint8_t bytes[4] = {};
    // A failed read gives 0, which cannot be told apart from a word that really is 0.
    if (!ReadMemory(address, sizeof bytes, bytes)) return 0;
    return LoadLittle32(bytes);
}

bool CLink::IsReadableRange(PsxAddress start, PsxAddress end) {
    // A range ending inside main RAM passes without looking at `start`. Otherwise the whole range
    // must lie within one region, with its last address included.
    if (end < kMainRamSize) return true;
    for (const auto& region : kMemoryRegions)
        if (start >= region.first && end <= region.last) return true;
    return false;
}

}  // namespace tavik
