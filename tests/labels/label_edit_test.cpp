// The Label Editor's model: value and op-code in step, what opening takes from
// the lists, what OK changes; and the clear-analysis command.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "labels/label_edit.h"
#include "labels/label_editor_fields.h"
#include "memedit/analysis_clear.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

constexpr PsxAddress kAt = 0x80010000;
constexpr std::uint32_t kLoad = 0x8FA80010;  // lw t0,$0010(sp)

TEST(LabelEditorFields, ValueTextsDecodeIntoTheOpCode) {
    CAssembler assembler;
    LabelEditorFields fields(assembler, kAt, kLoad, kLoad);
    EXPECT_EQ(fields.ValueText(), "8FA80010");
    EXPECT_EQ(fields.OpCodeText(), "lw t0,$0010(sp)");
    struct Case {
        const char* typed;
        std::uint32_t word;
        const char* value;  // what the field shows afterwards
        const char* opCode;
    };
    const Case kCases[] = {
        {"2442fff0", 0x2442FFF0, "2442fff0", "addiu v0,v0,#$fff0"},
        {"", 0, "", "nop"},
        {"21", 0x21, "21", "addu zero,zero,zero"},
        // A wrong character or a ninth digit changes nothing.
        {"21G", 0x21, "21", "addu zero,zero,zero"},
        {"123456789", 0x21, "21", "addu zero,zero,zero"},
        {"10400007", 0x10400007, "10400007", "beq v0,zero,$80010020"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        fields.ValueEdited(c.typed);
        EXPECT_EQ(fields.Word(), c.word);
        EXPECT_TRUE(fields.WordValid());
        EXPECT_EQ(fields.ValueText(), c.value);
        EXPECT_EQ(fields.OpCodeText(), c.opCode);
    }
}

TEST(LabelEditorFields, OpCodesAssembleAtTheEditedAddress) {
    CAssembler assembler;
    assembler.address = 0;  // set back to the edited address by the fields
    LabelEditorFields fields(assembler, kAt, 0, 0);
    fields.OpCodeEdited("beq v0,zero,$80010020");
    EXPECT_EQ(fields.Word(), 0x10400007u);
    EXPECT_EQ(fields.ValueText(), "10400007");
    EXPECT_EQ(fields.OpCodeText(), "beq v0,zero,$80010020");

    // Text that does not assemble empties the value; the word is not valid
    // until something valid comes.
    fields.OpCodeEdited("lw t0,16(sp)x");
    EXPECT_FALSE(fields.WordValid());
    EXPECT_EQ(fields.ValueText(), "");
    EXPECT_EQ(fields.OpCodeText(), "lw t0,16(sp)x");
    fields.OpCodeEdited("LW T0, $10 ( SP )");
    EXPECT_TRUE(fields.WordValid());
    EXPECT_EQ(fields.Word(), kLoad);
    EXPECT_EQ(fields.ValueText(), "8FA80010");
}

TEST(LabelEditorFields, RestoreBringsBackTheFirstWord) {
    CAssembler assembler;
    LabelEditorFields fields(assembler, kAt, 0x24021234, kLoad);
    fields.OpCodeEdited("nonsense");
    fields.Restore();
    EXPECT_TRUE(fields.WordValid());
    EXPECT_EQ(fields.Word(), kLoad);
    EXPECT_EQ(fields.ValueText(), "8FA80010");
    EXPECT_EQ(fields.OpCodeText(), "lw t0,$0010(sp)");
}

TEST(LabelEditorFields, EveryOpCodeShownAssemblesBack) {
    // Words the display forms would show as li, mov or negu, a lui, a branch
    // back, a jump, shifts and a break: each op-code text gives its own word.
    const std::uint32_t kWords[] = {
        0x34021234,  // ori v0,zero,0x1234
        0x2402FFF0,  // addiu v0,zero,-16
        0x00801025,  // or v0,a0,zero
        0x00041022,  // sub v0,zero,a0
        0x3C088001,  // lui t0,0x8001
        0x1485FFFF,  // bne a0,a1,back
        0x08004008,  // j 80010020
        0x0C004008,  // jal 80010020
        0x000940C0,  // sll t0,t1,3
        0x0100F809,  // jalr t0
        0x0000000D,  // break
        0xB8880003,  // swr t0,$0003(a0)
        0x8F828010,  // lw v0,-0x7ff0(gp)
    };
    CAssembler assembler;
    LabelEditorFields fields(assembler, kAt, 0, 0);
    for (const std::uint32_t word : kWords) {
        const std::string text = fields.OpCodeOf(word);
        SCOPED_TRACE(text);
        fields.OpCodeEdited(text);
        EXPECT_TRUE(fields.WordValid());
        EXPECT_EQ(fields.Word(), word);
    }
}

struct LabelEditTest : ::testing::Test {
    LabelEditRequest Open(PsxAddress cursor, std::optional<std::uint32_t> word, bool editable) {
        return PrepareLabelEdit(cursor, word, editable, LabelEditorFocus::Label, edited, labels,
                                comments);
    }
    StoreWord Recorder() {
        return [this](PsxAddress address, std::uint32_t word) {
            stored.emplace_back(address, word);
            return storeWorks;
        };
    }

    EditedList edited;
    LabelTable labels;
    CommentTable comments;
    std::vector<std::pair<PsxAddress, std::uint32_t>> stored;
    bool storeWorks = true;
};

TEST_F(LabelEditTest, OpensOnTheWordUnderTheCaret) {
    labels.SetLabel(kAt, "main");
    comments.SetComment(kAt, "\x93\xFA");
    LabelEditRequest request = Open(kAt + 3, kLoad, true);
    EXPECT_EQ(request.address, kAt);
    EXPECT_EQ(request.word, kLoad);
    EXPECT_EQ(request.first, kLoad);
    EXPECT_TRUE(request.editable);
    EXPECT_EQ(request.focus, LabelEditorFocus::Label);
    EXPECT_EQ(request.label, "main");
    EXPECT_EQ(request.comment, "\x93\xFA");

    // A word edited before: "restore" goes back to the first value.
    edited.AddEdited(kAt, 0x11111111);
    EXPECT_EQ(Open(kAt, kLoad, true).first, 0x11111111u);
    // Unknown bytes or a read-only region: only the texts can change.
    EXPECT_FALSE(Open(kAt, std::nullopt, true).editable);
    EXPECT_FALSE(Open(kAt, kLoad, false).editable);
    EXPECT_EQ(Open(kAt + 4, 0, true).label, "");
}

TEST_F(LabelEditTest, OkStoresAChangedWordAndListsItsFirstValueOnce) {
    const LabelEditRequest first = Open(kAt, kLoad, true);
    ApplyLabelEdit(first, {0x24021234, "loop", "count"}, Recorder(), edited, labels, comments);
    EXPECT_EQ(stored, (std::vector<std::pair<PsxAddress, std::uint32_t>>{{kAt, 0x24021234}}));
    ASSERT_EQ(edited.Count(), 1u);
    EXPECT_EQ(edited.Entries()[0].address, kAt);
    EXPECT_EQ(edited.Entries()[0].before, kLoad);
    EXPECT_EQ(labels.FindLabel(kAt), "loop");
    EXPECT_EQ(comments.FindComment(kAt), "count");

    // The second edit keeps the first value; an emptied label goes away.
    const LabelEditRequest second = Open(kAt, 0x24021234, true);
    EXPECT_EQ(second.first, kLoad);
    ApplyLabelEdit(second, {0, "", "count"}, Recorder(), edited, labels, comments);
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_EQ(edited.Count(), 1u);
    EXPECT_EQ(edited.Entries()[0].before, kLoad);
    EXPECT_EQ(labels.FindLabel(kAt), std::nullopt);
}

TEST_F(LabelEditTest, OkLeavesTheWordAloneWhenNothingIsToBeWritten) {
    // Same word, read-only region, unknown word, a cache that refuses.
    ApplyLabelEdit(Open(kAt, kLoad, true), {kLoad, "same", ""}, Recorder(), edited, labels,
                   comments);
    ApplyLabelEdit(Open(kAt, kLoad, false), {0, "rom", ""}, Recorder(), edited, labels, comments);
    ApplyLabelEdit(Open(kAt, std::nullopt, true), {0, "unknown", ""}, Recorder(), edited, labels,
                   comments);
    EXPECT_TRUE(stored.empty());
    storeWorks = false;
    ApplyLabelEdit(Open(kAt, kLoad, true), {0, "refused", ""}, Recorder(), edited, labels,
                   comments);
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_TRUE(edited.Empty());
    // The texts are set every time, cut to their fields.
    ApplyLabelEdit(Open(kAt, kLoad, false), {0, "abcdefghijklmnopqrst", ""}, Recorder(), edited,
                   labels, comments);
    EXPECT_EQ(labels.FindLabel(kAt), "abcdefghijklmno");
}

TEST(LabelEditTexts, AnUntouchedFieldKeepsItsBytes) {
    // ED40 and FA5C are the same kanji (U+7E8A); the field shows it either way,
    // and only a changed text is converted anew.
    const std::string nec = "\xED\x40";
    EXPECT_EQ(FieldBytes(nec, "纊"), nec);
    EXPECT_EQ(FieldBytes(nec, "纊a"),
              "\xFA\x5C"
              "a");
    EXPECT_EQ(FieldBytes("", "ﾗﾍﾞﾙ"), "\xD7\xCD\xDE\xD9");

    EXPECT_TRUE(FitsCp932Field("abcdefghijklmno", 15));
    EXPECT_FALSE(FitsCp932Field("abcdefghijklmnop", 15));
    EXPECT_TRUE(FitsCp932Field("日本語日本語日", 15));  // 14 bytes
    EXPECT_FALSE(FitsCp932Field("日本語日本語日本", 15));
    EXPECT_TRUE(FitsCp932Field("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ", 15));  // one byte each
    EXPECT_FALSE(FitsCp932Field("a😀", 15));
}

struct ClearAnalysisTest : ::testing::Test {
    ClearAnalysisTest() {
        labels.SetLabel(1, "l");
        comments.SetComment(1, "c");
        marks.Add(1);
        edited.AddEdited(4, 0);
        jumps.Add(8);
        follow.Push(12);
    }
    AnalysisState State() {
        return {labels,
                comments,
                marks,
                edited,
                jumps,
                follow,
                project,
                [this] { ++returnStackClears; },
                [this] { ++observeResets; }};
    }

    test::FakeShell shell;
    LabelTable labels;
    CommentTable comments;
    MarkList marks;
    EditedList edited;
    JumpHistory jumps;
    FollowStack follow;
    ProjectSession project;
    int returnStackClears = 0;
    int observeResets = 0;
};

TEST_F(ClearAnalysisTest, CancelKeepsEverything) {
    shell.answer(MessageAnswer::Cancel);
    AnalysisState state = State();
    EXPECT_FALSE(ClearAnalysis(shell, state));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "解析情報を消去します");
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    EXPECT_EQ(shell.boxes[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(labels.UsedCount(), 1u);
    EXPECT_EQ(comments.UsedCount(), 1u);
    EXPECT_EQ(marks.Count(), 1u);
    EXPECT_EQ(edited.Count(), 1u);
    EXPECT_EQ(jumps.Count(), 1u);
    EXPECT_EQ(follow.Count(), 1u);
    EXPECT_EQ(returnStackClears + observeResets, 0);
}

TEST_F(ClearAnalysisTest, OkEmptiesEveryList) {
    const test::TempDir dir;
    shell.chooseFile(dir.File("p.psa"));
    ASSERT_TRUE(project.SaveAs(shell, marks, labels, comments, WatchSlotTable{}));
    AnalysisState state = State();
    EXPECT_TRUE(ClearAnalysis(shell, state));
    EXPECT_EQ(labels.UsedCount(), 0u);
    EXPECT_EQ(comments.UsedCount(), 0u);
    EXPECT_TRUE(marks.Empty());
    EXPECT_TRUE(edited.Empty());
    EXPECT_EQ(jumps.Count(), 0u);
    EXPECT_TRUE(follow.Empty());
    EXPECT_EQ(project.path(), "");
    EXPECT_EQ(returnStackClears, 1);
    EXPECT_EQ(observeResets, 1);
}

}  // namespace
}  // namespace tavik
