/*
 * Simulates the cartridge's side of the serial link one byte at a time: each Receive takes the
 * PC's byte and leaves the answer in data_, driven by phase_. A handshake leads to a command byte.
 * The commands are block-checksummed memory reads, memory writes, a status word, the register
 * block, breakpoint setting, a register write and resume. Multi-byte values arrive big-endian
 * through CollectWord and leave through PutWord. OnBreak stores the hit address, disarms the
 * breakpoint and announces the hit until the PC acknowledges it.
 */
#include "sim/cartridge_firmware.h"

#include "protocol/cartridge_protocol.h"
#include "protocol/register_order.h"

namespace tavik::sim {

namespace {

constexpr int kAcknowledgeZeros = 4;                    // the word 0 that acknowledges a break
constexpr std::uint32_t kBreakEnableBits = 0x0F000000;  // read, write, access, execute

// MIPS register number of each block index the cartridge transfers.
constexpr std::array<std::uint8_t, kRegisterBlockSize> BlockToMips() {
    // Inverts kMipsToBlockIndex, so a block index from the link gives its MIPS register; entries
    // no register maps to stay 0.
    std::array<std::uint8_t, kRegisterBlockSize> table{};
    for (std::uint8_t mips = 0; mips < 32; ++mips) table[kMipsToBlockIndex[mips]] = mips;
    return table;
}
constexpr auto kBlockToMips = BlockToMips();

// Most significant byte first: 0x12345678 is sent as 12 34 56 78.
void PutWord(std::uint8_t* at, std::uint32_t word) {
    at[0] = static_cast<std::uint8_t>(word >> 24);
    at[1] = static_cast<std::uint8_t>(word >> 16);
    at[2] = static_cast<std::uint8_t>(word >> 8);
    at[3] = static_cast<std::uint8_t>(word);
}

// Only physical main RAM and the scratchpad take writes.
bool IsWritableMemory(std::uint32_t address) {
    const std::uint32_t phys = MemoryMap::Physical(address);
    return phys < MemoryMap::kRamSize || (phys >= MemoryMap::kScratchBase &&
                                          phys < MemoryMap::kScratchBase + MemoryMap::kScratchSize);
}

}  // namespace

void CartridgeFirmware::Receive(std::uint8_t value) {
    switch (phase_) {
        case Phase::Idle:
            // Outside a command only the attention byte matters; anything else is answered with
            // kIdle.
            if (value == kAttention)
                StartHandshake();
            else
                data_ = kIdle;
            return;
        case Phase::Attention:
            if (value == kHandshakeEnd) {
                phase_ = Phase::Command;
                data_ = kHandshakeEndReply;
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
            data_ = kReadSync[step_];
            if (++step_ == static_cast<int>(kReadSync.size())) BeginWords(Phase::ReadHeader);
            return;
        case Phase::ReadHeader:
            // Attention is taken only at the start of the header, because inside a word any byte
            // value, attention included, is part of an address or a count.
            if (wordIndex_ == 0 && wordBytes_ == 0 && ResyncOnAttention(value)) return;
            data_ = kIdle;
            if (CollectWord(value) && wordIndex_ == 2) {
                address_ = words_[0];
                count_ = words_[1];
                // A zero count ends the read, sending the two OK bytes instead of data.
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
            // When Span gave no block, bytes are read one at a time, with unmapped ones read as 0.
            // The checksum is the 8-bit sum of the bytes sent: 0xF0 and 0x20 give 0x10.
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
            data_ = kTransferOk[step_];
            if (++step_ == 2) FinishCommand();
            return;
        // The write phases never resync on attention, since every byte after the command is
        // address, count or data.
        case Phase::WriteHeader:
            data_ = kIdle;
            if (CollectWord(value) && wordIndex_ == 2) {
                address_ = words_[0];
                count_ = words_[1];
                phase_ = Phase::WritePad;
            }
            return;
        // One byte follows the header before the data starts; a zero count ends the command here.
        case Phase::WritePad:
            data_ = kIdle;
            if (count_ == 0) {
                FinishCommand();
                return;
            }
            done_ = 0;
            // The block path is used only when the start is writable memory and Span gives a
            // block; otherwise WriteDataByte checks each byte.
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
            // Four words, kept and passed to the host unchanged.
            if (CollectWord(value) && wordIndex_ == 4) {
                ApplyBreakpoint();
                FinishCommand();
            }
            return;
        case Phase::RegisterIndex:
            // One index byte, then one word for that register.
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
        // The PC acknowledges a hit with four zero bytes in a row; any nonzero byte other than
        // attention starts the count over.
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
    // The hit address is written into console memory at kBreakPcAddress, where the PC can fetch it
    // with an ordinary memory read.
    host_.Memory().Write32(kBreakPcAddress, breakAddress);
    // One hit per arming: the PC arms again for the next run.
    host_.SetBreakpoint(breakWords_[0], kBreakControlDisarmed, breakWords_[2], breakWords_[3]);
    breakWords_[1] = kBreakControlDisarmed;
    // running_ false keeps the game stopped until Resume. breakPending_ makes Resume announce the
    // hit again if it was not acknowledged.
    running_ = false;
    breakPending_ = true;
    SignalBreak();
}

void CartridgeFirmware::Reset() {
    phase_ = Phase::Idle;
    data_ = kIdle;
    running_ = true;
    breakPending_ = false;
    // Reset leaves the breakpoint disarmed and the game running.
    breakWords_ = {0, kBreakControlDisarmed, 0xFFFFFFFF, 0xFFFFFFFF};
    host_.SetBreakpoint(breakWords_[0], breakWords_[1], breakWords_[2], breakWords_[3]);
}

void CartridgeFirmware::StartHandshake() {
    running_ = false;  // the attention byte stops the game in the command loop
    phase_ = Phase::Attention;
    data_ = kAttentionReply;
}

void CartridgeFirmware::SignalBreak() {
    phase_ = Phase::BreakSignal;
    step_ = 0;
    data_ = kAttentionReply;
}

void CartridgeFirmware::StartCommand(std::uint8_t code) {
    data_ = kIdle;
    // An attention byte where a command was expected restarts the handshake.
    if (code == kAttention) {
        StartHandshake();
        return;
    }
    switch (static_cast<LinkCommand>(code)) {
        case LinkCommand::ReadMemory:
            phase_ = Phase::ReadSync;
            step_ = 0;
            return;
        case LinkCommand::QueryStatus:
            PrepareStatus();
            return;
        case LinkCommand::WriteMemory:
            BeginWords(Phase::WriteHeader);
            return;
        case LinkCommand::GetRegisters:
            PrepareRegisters();
            return;
        case LinkCommand::Breakpoint:
            BeginWords(Phase::BreakWords);
            return;
        case LinkCommand::Resume:
            Resume();
            return;
        case LinkCommand::SetRegister:
            phase_ = Phase::RegisterIndex;
            return;
        case LinkCommand::Halt:  // the handshake has already frozen the game
        default:                 // unknown codes are ignored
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
    // Bytes accumulate big-endian: 80 01 00 00 give 0x80010000. Only the fourth byte stores a word
    // and returns true; wordIndex_ then tells the caller how many words are complete.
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
    // Span may still give no byte for a writable address; then the byte is dropped.
    if (std::uint8_t* at = host_.Memory().Span(address, 1)) *at = value;
}

std::uint8_t CartridgeFirmware::ConsoleByte(std::uint32_t address) {
    const std::uint8_t* at = host_.Memory().Span(address, 1);
    return at != nullptr ? *at : 0;
}

void CartridgeFirmware::PrepareStatus() {
    // The status is one 4-byte word, kStatusInGame or kStatusNoGame, sent through SendBytes.
    PutWord(reply_.data(), host_.GameLoaded() ? kStatusInGame : kStatusNoGame);
    replyLength_ = 4;
    replyIndex_ = 0;
    phase_ = Phase::SendBytes;
}

void CartridgeFirmware::PrepareRegisters() {
    // Registers go out in block order, each as a big-endian word, mapped back to MIPS numbers
    // through kBlockToMips.
    for (int index = 0; index < kTransferredRegisters; ++index)
        PutWord(reply_.data() + 4 * index, host_.Register(kBlockToMips[index]));
    replyLength_ = 4 * kTransferredRegisters;
    replyIndex_ = 0;
    phase_ = Phase::SendBytes;
}

void CartridgeFirmware::ApplyBreakpoint() {
    // Keeping the words lets OnBreak disarm the same breakpoint while keeping its address and its
    // last two words.
    breakWords_ = words_;
    host_.SetBreakpoint(words_[0], words_[1], words_[2], words_[3]);
    // Disarming also drops a hit the PC never acknowledged: it gave up waiting.
    if ((words_[1] & kBreakEnableBits) == 0 && breakPending_) breakPending_ = false;
}

// Used in the read and reply phases, so an attention byte there restarts the handshake instead of
// being taken as a request for the next byte.
bool CartridgeFirmware::ResyncOnAttention(std::uint8_t value) {
    if (value != kAttention) return false;
    StartHandshake();
    return true;
}

}  // namespace tavik::sim
