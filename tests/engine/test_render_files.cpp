// File access: search paths, the writable directory, whole-file reads and atomic writes, and the
// texture store's handling of missing and broken pictures.
#include "engine/assets/assets.h"
#include "tests/engine/render_fixture.h"

namespace stage::testing {
namespace {

class FilesTest : public RenderFixture {};

TEST_F(FilesTest, SearchPathsAreTriedInOrderThenTheWritableDirectory) {
    std::filesystem::create_directories(dir_ / "first");
    std::filesystem::create_directories(dir_ / "second");
    std::filesystem::create_directories(dir_ / "writable");
    // The same name stands in two directories with different text, so the value read back tells
    // which one answered first.
    writeText("first/a.txt", "first a");
    writeText("second/a.txt", "second a");
    writeText("second/b.txt", "second b");
    writeText("writable/c.txt", "writable c");
    FileSystem& files = assets().files();
    // One path comes without a trailing slash and one with it, and lookups have to work with
    // either form.
    files.setSearchPaths({path("first"), path("second/")});
    files.setWritablePath(path("writable"));
    EXPECT_EQ(files.getStringFromFile("a.txt"), "first a");
    EXPECT_EQ(files.getStringFromFile("b.txt"), "second b");
    EXPECT_EQ(files.getStringFromFile("c.txt"), "writable c");
    EXPECT_EQ(files.fullPathForFilename("nothing.txt"), "");
    EXPECT_FALSE(files.isFileExist("nothing.txt"));
    EXPECT_FALSE(files.isFileExist(""));
    // A folder is not a file.
    EXPECT_FALSE(files.isFileExist("first"));
    EXPECT_TRUE(files.getDataFromFile("nothing.txt").empty());
    EXPECT_TRUE(logged("nothing.txt not found"));
    // The path was set without a slash and comes back with one, so a file name can be appended
    // directly.
    EXPECT_EQ(files.getWritablePath().back(), '/');
}

TEST_F(FilesTest, WritesReplaceFilesWholeAndRenameAndRemoveWork) {
    FileSystem& files = assets().files();
    files.setWritablePath(path("w"));
    // Nothing here creates w or deep, so the write has to make both. The second write must replace
    // these three bytes, not append to them, hence the size of 3 below.
    ASSERT_TRUE(files.writeStringToFile("one", "deep/note.txt"));
    ASSERT_TRUE(files.writeStringToFile("two", "deep/note.txt"));
    EXPECT_EQ(files.getStringFromFile(path("w/deep/note.txt")), "two");
    EXPECT_FALSE(std::filesystem::exists(path("w/deep/note.txt.tmp")));
    EXPECT_EQ(files.getFileSize(path("w/deep/note.txt")), 3);
    ASSERT_TRUE(files.renameFile(path("w/deep"), "note.txt", "renamed.txt"));
    EXPECT_TRUE(files.isFileExist(path("w/deep/renamed.txt")));
    EXPECT_TRUE(files.removeFile("deep/renamed.txt"));
    EXPECT_FALSE(files.isFileExist(path("w/deep/renamed.txt")));
    // The file is gone by now, so a second removal reports failure. Its folder stays, and the last
    // check needs it there.
    EXPECT_FALSE(files.removeFile("deep/renamed.txt"));
    // Writing where a folder stands fails cleanly.
    EXPECT_FALSE(files.writeStringToFile("x", "deep"));
}

TEST_F(FilesTest, TextureStoreLoadsOnceAndRejectsBadPictures) {
    writePicture("ok.png", Image::filled(3, 2, {1, 2, 3, 255}));
    TextureStore& textures = assets().textures();
    Texture* a = textures.addImage("ok.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width(), 3);
    EXPECT_EQ(textures.addImage("ok.png"), a);
    EXPECT_EQ(textures.getTextureForKey("ok.png"), a);
    writeText("empty.png", "");
    writeText("text.png", "hello");
    // The start of a real picture file fails later in loading than an empty file or plain text
    // does.
    std::string truncated = assets().files().getStringFromFile("ok.png").substr(0, 30);
    writeText("truncated.png", truncated);
    for (const char* name : {"missing.png", "empty.png", "text.png", "truncated.png", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textures.addImage(name), nullptr);
    }
    // Failed loads leave no entry behind, so the count is still that of ok.png alone.
    EXPECT_EQ(textures.size(), 1u);
    textures.removeTextureForKey("ok.png");
    EXPECT_EQ(textures.getTextureForKey("ok.png"), nullptr);
}

TEST_F(FilesTest, PremultipliedPicturesAreStraightenedAtLoad) {
    Image image = Image::filled(1, 1, {64, 32, 0, 128});
    image.unpremultiply();
    // 64 * 255 / 128 is 127.5 and 32 * 255 / 128 is 63.75, so the result has to be rounded;
    // cutting off would give 127 and 63.
    EXPECT_EQ(image.pixel(0, 0), (Color4B{128, 64, 0, 128}));
    // Alpha 0 would mean dividing by zero, so a fully clear pixel has to stay as it is.
    Image clear = Image::filled(1, 1, {0, 0, 0, 0});
    clear.unpremultiply();
    EXPECT_EQ(clear.pixel(0, 0), (Color4B{0, 0, 0, 0}));
}

}  // namespace
}  // namespace stage::testing
