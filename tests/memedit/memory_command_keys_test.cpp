// Every key text of the command table and the window's own keys means one Qt key.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QString>

#include "memedit/memory_commands.h"
#include "memedit/memory_keys.h"

namespace tavik {
namespace {

void ExpectOneKey(const char* text) {
    SCOPED_TRACE(text);
    const QKeySequence sequence =
        QKeySequence::fromString(QString::fromUtf8(text), QKeySequence::PortableText);
    ASSERT_EQ(sequence.count(), 1);
    EXPECT_NE(sequence[0].key(), Qt::Key_unknown);
    // Spelled the way Qt spells it, so equal texts mean equal keys.
    EXPECT_EQ(sequence.toString(QKeySequence::PortableText), QString::fromUtf8(text));
}

TEST(MemoryCommandKeys, EveryAcceleratorParses) {
    for (const MemoryCommand& command : MemoryCommands()) {
        for (const char* key : command.keys) {
            if (key != nullptr) ExpectOneKey(key);
        }
    }
}

TEST(MemoryCommandKeys, EveryDirectKeyParses) {
    for (const DirectKey& key : MemoryDirectKeys()) ExpectOneKey(key.key);
}

}  // namespace
}  // namespace tavik
