#include "sim/cartridge_firmware.h"

#include "link/register_order.h"

namespace tavik::sim {

namespace {

constexpr std::array<std::uint8_t, 4> kSyncBytes{0x12, 0x34, 0x56, 0x78};
constexpr std::uint8_t kOk[2] = {0x4F, 0x4B};           // "OK"
constexpr int kAcknowledgeZeros = 4;                    // the word 0 that acknowledges a break
constexpr std::uint32_t kBreakEnableBits = 0x0F000000;  // read, write, access, execute

// MIPS register number of each block index the cartridge transfers.
constexpr std::array<std::uint8_t, kRegisterBlockSize> BlockToMips() {
    std::array<std::uint8_t, kRegisterBlockSize> table{};
    for (std::uint8_t mips = 0; mips < 32; ++mips) table[kMipsToBlockIndex[mips]] = mips;
    return table;
}
constexpr auto kBlockToMips = BlockToMips();

enum Command : std::uint8_t {
    kReadMemory = 0x01,
    kHalt = 0x02,
    kQueryStatus = 0x07,
    kWriteMemory = 0x09,
    kGetRegisters = 0x0B,
    kBreakpoint = 0x0C,
    kResume = 0x0D,
    kSetRegister = 0x0E,
};

void PutWord(std::uint8_t* at, std::uint32_t word) {
    at[0] = static_cast<std::uint8_t>(word >> 24);
    at[1] = static_cast<std::uint8_t>(word >> 16);
    at[2] = static_cast<std::uint8_t>(word >> 8);
    at[3] = static_cast<std::uint8_t>(word);
}

bool IsWritableMemory(std::uint32_t address) {
    const std::uint32_t phys = MemoryMap::Physical(address);
    return phys < MemoryMap::kRamSize || (phys >= MemoryMap::kScratchBase &&
                                          phys < MemoryMap::kScratchBase + MemoryMap::kScratchSize);
}

}  // namespace

void CartridgeFirmware::Receive(std::uint8_t value) {
    switch (phase_) {
        case Phase::Idle:
            if (value == kAttention)
                StartHandshake();
            else
                data_ = kIdle;
            return;
        case Phase::Attention:
            if (value == kHandshakeEnd) {
                phase_ = Phase::Command;
                data_ = kHandshakeEndAck;
            } else if (value == kAttention) {
                StartHandshake();
            } else {
                phase_ = Phase::Idle;
                data_ = kIdle;
            }
            return;
        case Phase::Command:
            StartCommand(value);
            return;
        case Phase::ReadSync:
            if (ResyncOnAttention(value)) return;
            data_ = kSyncBytes[step_];
            if (++step_ == static_cast<int>(kSyncBytes.size())) BeginWords(Phase::ReadHeader);
            return;
        case Phase::ReadHeader:
            if (wordIndex_ == 0 && wordBytes_ == 0 && ResyncOnAttention(value)) return;
            data_ = kIdle;
            if (CollectWord(value) && wordIndex_ == 2) {
                address_ = words_[0];
                count_ = words_[1];
                if (count_ == 0) {
                    phase_ = Phase::ReadOk;
                    step_ = 0;
                } else {
                    StartReadBlock();
                }
            }
            return;
        case Phase::ReadData:
            if (ResyncOnAttention(value)) return;
            data_ = block_ != nullptr ? block_[done_] : ConsoleByte(address_ + done_);
            sum_ = static_cast<std::uint8_t>(sum_ + data_);
            if (++done_ == count_) phase_ = Phase::ReadChecksum;
            return;
        case Phase::ReadChecksum:
            if (ResyncOnAttention(value)) return;
            data_ = sum_;
            BeginWords(Phase::ReadHeader);  // the next block, or zero address and count
            return;
        case Phase::ReadOk:
            if (ResyncOnAttention(value)) return;
            data_ = kOk[step_];
            if (++step_ == 2) FinishCommand();
            return;
        case Phase::WriteHeader:
            data_ = kIdle;
            if (CollectWord(value) && wordIndex_ == 2) {
                address_ = words_[0];
                count_ = words_[1];
                phase_ = Phase::WritePad;
            }
            return;
        case Phase::WritePad:
            data_ = kIdle;
            if (count_ == 0) {
                FinishCommand();
                return;
            }
            done_ = 0;
            block_ = IsWritableMemory(address_) ? host_.Memory().Span(address_, count_) : nullptr;
            phase_ = Phase::WriteData;
            return;
        case Phase::WriteData:
            data_ = kIdle;
            if (block_ != nullptr)
                block_[done_] = value;
            else
                WriteDataByte(value);
            if (++done_ == count_) FinishCommand();
            return;
        case Phase::SendBytes:
            if (ResyncOnAttention(value)) return;
            data_ = reply_[replyIndex_];
            if (++replyIndex_ == replyLength_) FinishCommand();
            return;
        case Phase::BreakWords:
            data_ = kIdle;
            if (CollectWord(value) && wordIndex_ == 4) {
                ApplyBreakpoint();
                FinishCommand();
            }
            return;
        case Phase::RegisterIndex:
            data_ = kIdle;
            registerIndex_ = value;
            BeginWords(Phase::RegisterValue);
            return;
        case Phase::RegisterValue:
            data_ = kIdle;
            if (CollectWord(value)) {
                // Indices past the transferred block (zero, at) are not the PC's to set.
                if (registerIndex_ < kTransferredRegisters)
                    host_.SetRegister(kBlockToMips[registerIndex_], words_[0]);
                FinishCommand();
            }
            return;
        case Phase::BreakSignal:
            if (value == kAttention) {
                StartHandshake();  // the hit stays pending until acknowledged
            } else if (value != 0) {
                step_ = 0;
            } else if (++step_ == kAcknowledgeZeros) {
                breakPending_ = false;
                phase_ = Phase::Idle;
                data_ = kIdle;
            }
            return;
    }
}

void CartridgeFirmware::OnBreak(std::uint32_t breakAddress) {
    host_.Memory().Write32(kBreakPcAddress, breakAddress);
    // One hit per arming: the PC arms again for the next run.
    host_.SetBreakpoint(breakWords_[0], kBreakDisarmed, breakWords_[2], breakWords_[3]);
    breakWords_[1] = kBreakDisarmed;
    running_ = false;
    breakPending_ = true;
    SignalBreak();
}

void CartridgeFirmware::Reset() {
    phase_ = Phase::Idle;
    data_ = kIdle;
    running_ = true;
    breakPending_ = false;
    breakWords_ = {0, kBreakDisarmed, 0xFFFFFFFF, 0xFFFFFFFF};
    host_.SetBreakpoint(breakWords_[0], breakWords_[1], breakWords_[2], breakWords_[3]);
}

void CartridgeFirmware::StartHandshake() {
    running_ = false;  // the attention byte stops the game in the command loop
    phase_ = Phase::Attention;
    data_ = kAttentionAck;
}

void CartridgeFirmware::SignalBreak() {
    phase_ = Phase::BreakSignal;
    step_ = 0;
    data_ = kAttentionAck;
}

void CartridgeFirmware::StartCommand(std::uint8_t code) {
    data_ = kIdle;
    switch (code) {
        case kReadMemory:
            phase_ = Phase::ReadSync;
            step_ = 0;
            return;
        case kQueryStatus:
            PrepareStatus();
            return;
        case kWriteMemory:
            BeginWords(Phase::WriteHeader);
            return;
        case kGetRegisters:
            PrepareRegisters();
            return;
        case kBreakpoint:
            BeginWords(Phase::BreakWords);
            return;
        case kResume:
            Resume();
            return;
        case kSetRegister:
            phase_ = Phase::RegisterIndex;
            return;
        case kAttention:
            StartHandshake();
            return;
        case kHalt:  // the handshake has already frozen the game
        default:     // unknown codes are ignored
            FinishCommand();
            return;
    }
}

void CartridgeFirmware::FinishCommand() {
    phase_ = Phase::Idle;
}

void CartridgeFirmware::Resume() {
    // A hit the PC has not acknowledged yet is signalled again rather than lost.
    if (breakPending_) {
        SignalBreak();
        return;
    }
    phase_ = Phase::Idle;
    data_ = kIdle;
    running_ = true;
}

void CartridgeFirmware::BeginWords(Phase next) {
    phase_ = next;
    wordIndex_ = 0;
    wordBytes_ = 0;
    wordValue_ = 0;
}

bool CartridgeFirmware::CollectWord(std::uint8_t value) {
    wordValue_ = (wordValue_ << 8) | value;
    if (++wordBytes_ < 4) return false;
    words_[wordIndex_++] = wordValue_;
    wordBytes_ = 0;
    wordValue_ = 0;
    return true;
}

void CartridgeFirmware::StartReadBlock() {
    block_ = host_.Memory().Span(address_, count_);
    done_ = 0;
    sum_ = 0;
    phase_ = Phase::ReadData;
}

void CartridgeFirmware::WriteDataByte(std::uint8_t value) {
    const std::uint32_t address = address_ + done_;
    if (!IsWritableMemory(address)) return;  // ROM, I/O and holes keep their contents
    if (std::uint8_t* at = host_.Memory().Span(address, 1)) *at = value;
}

std::uint8_t CartridgeFirmware::ConsoleByte(std::uint32_t address) {
    const std::uint8_t* at = host_.Memory().Span(address, 1);
    return at != nullptr ? *at : 0;
}

void CartridgeFirmware::PrepareStatus() {
    PutWord(reply_.data(), host_.GameLoaded() ? kStatusInGame : kStatusNoGame);
    replyLength_ = 4;
    replyIndex_ = 0;
    phase_ = Phase::SendBytes;
}

void CartridgeFirmware::PrepareRegisters() {
    for (int index = 0; index < kTransferredRegisters; ++index)
        PutWord(reply_.data() + 4 * index, host_.Register(kBlockToMips[index]));
    replyLength_ = 4 * kTransferredRegisters;
    replyIndex_ = 0;
    phase_ = Phase::SendBytes;
}

void CartridgeFirmware::ApplyBreakpoint() {
    breakWords_ = words_;
    host_.SetBreakpoint(words_[0], words_[1], words_[2], words_[3]);
    // Disarming also drops a hit the PC never acknowledged: it gave up waiting.
    if ((words_[1] & kBreakEnableBits) == 0 && breakPending_) breakPending_ = false;
}

bool CartridgeFirmware::ResyncOnAttention(std::uint8_t value) {
    if (value != kAttention) return false;
    StartHandshake();
    return true;
}

}  // namespace tavik::sim
