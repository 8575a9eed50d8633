// The local view on small stores: the tree, the delayed load of a
// selection, the slide entries, the options, Play and Delete.
#include "slides/local_tree.h"
#include "slides/local_view.h"
#include "slides/project_store.h"
#include "slides/slides.h"
#include "tests/screen/slides_fixture.h"
#include "tests/support/kiosk.h"
#include "ui/dialogs.h"
#include "ui/navigation.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// One tree node as the tests compare it: the text of column 0 and the box path kept as the node's
// row data. Both are copies, so a Row stays good after the tree is rebuilt.
struct Row {
    std::string text, path;
};

// Searches the whole tree, collapsed branches included, for the node whose row data equals `path`
// by strcmp. Gives nullptr when there is none; children() and icon_width() need a real node, so
// check the result first. The pointer goes stale when the node's part of the tree is rebuilt,
// which is why tests look nodes up again.
GtkCTreeNode* node_of(const std::string& path) {
    return gtk_ctree_find_by_row_data_custom(local_tree(), nullptr, const_cast<char*>(path.c_str()),
                                             reinterpret_cast<GCompareFunc>(std::strcmp));
}

// The string belongs to the tree, so it is copied here. A cell that holds no pixmap with text
// leaves `text` null and gives "".
std::string node_text(GtkCTreeNode* node) {
    gchar* text = nullptr;
    gtk_ctree_node_get_pixtext(local_tree(), node, 0, &text, nullptr, nullptr, nullptr);
    return text ? text : "";
}

// Follows the sibling links from the first child, so grandchildren are not listed and the order is
// the tree's own. `node` must not be null.
std::vector<Row> children(GtkCTreeNode* node) {
    std::vector<Row> out;
    for (GtkCTreeNode* c = GTK_CTREE_ROW(node)->children; c; c = GTK_CTREE_ROW(c)->sibling)
        out.push_back({node_text(c), tree_node_path(c)});
    return out;
}

// The tests give the icons different widths (7 home, 5 folder, 3 project in the first test), so
// the width tells which icon a node got. 0 means that it has none.
int icon_width(GtkCTreeNode* node) {
    GdkPixmap* pixmap = nullptr;
    gtk_ctree_node_get_pixtext(local_tree(), node, 0, nullptr, nullptr, &pixmap, nullptr);
    int w = 0, h = 0;
    if (pixmap)
        gdk_drawable_get_size(pixmap, &w, &h);
    return w;
}

// Row 0 of the visible rows, or nullptr while the tree is empty.
GtkCTreeNode* root() {
    return gtk_ctree_node_nth(local_tree(), 0);
}

// Counts matches of `piece`, overlapping ones too. To count whole "select " lines, callers search
// for "\nselect " in "\n" + output: the added newline lets the first line match, and the one in
// the piece keeps "unselect " from matching.
int count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// The slide entries in list order. The widgets are borrowed without a reference, so fetch them
// again after a load has refilled the list.
std::vector<GtkWidget*> slide_items(Kiosk& k) {
    GList* items = gtk_container_get_children(GTK_CONTAINER(k.w(window_view_local, "list_local")));
    std::vector<GtkWidget*> out;
    for (GList* i = items; i; i = i->next)
        out.push_back(GTK_WIDGET(i->data));
    // GTK hands the caller a new GList; freeing it releases the links, not the widgets.
    g_list_free(items);
    return out;
}

// The picture of a slide entry: item > alignment > box > frame > picture.
GtkWidget* entry_picture(GtkWidget* item) {
    GtkWidget* box = gtk_bin_get_child(GTK_BIN(gtk_bin_get_child(GTK_BIN(item))));
    GList* parts = gtk_container_get_children(GTK_CONTAINER(box));
    // The frame comes first in the box, and must be taken from the list before the list is freed.
    GtkWidget* frame = GTK_WIDGET(parts->data);
    g_list_free(parts);
    return gtk_bin_get_child(GTK_BIN(frame));
}

// The size tells a thumbnail from the fallback icon, as the tests make the two differ. The picture
// must be a GtkPixmap that already has its pixmap.
std::pair<int, int> picture_size(GtkWidget* picture) {
    GdkPixmap* pixmap = nullptr;
    gtk_pixmap_get(GTK_PIXMAP(picture), &pixmap, nullptr);
    int w = 0, h = 0;
    gdk_drawable_get_size(pixmap, &w, &h);
    return {w, h};
}

// An XPM icon of w x h pixels at a box path.
void write_xpm(const SimBox& box, const std::string& path, int w, int h) {
    // The XPM header gives width, height, number of colours and characters per pixel. With one
    // colour, written '.', a 7 x 5 icon is "7 5 1 1" followed by five strings of seven dots.
    std::string s = "/* XPM */\nstatic char* x[] = {\n\"" + std::to_string(w) + " " +
                    std::to_string(h) + " 1 1\",\n\". c #336699\",\n";
    for (int y = 0; y < h; ++y)
        s += "\"" + std::string(w, '.') + "\",\n";
    box.write(path, s + "};\n");
}

// Goes through the main screen first, because coming from there makes the view start afresh.
// Calling it again therefore resets the selection and rebuilds the tree.
void enter_view(Kiosk& k) {
    screen_show(window_main);
    screen_show(window_view_local);
    k.pump();
}

// Selecting a node only schedules the load of its slides; the long pump lets that delay run out. A
// missing node fails the test but returns from this helper alone, so the caller's next lines still
// run.
void select_and_load(Kiosk& k, const std::string& path) {
    GtkCTreeNode* n = node_of(path);
    ASSERT_NE(n, nullptr) << path;
    gtk_ctree_select(local_tree(), n);
    k.pump(600);
}

} // namespace

TEST(LocalTree, FoldersAndProjectsInListingOrder) {
    SimBox box;
    const std::string alpha = "/slides/" + hex("Alpha"), folder = "/slides/" + hex("Folder"),
                      hidden_only = "/slides/" + hex("Hidden only"),
                      plain = "/slides/" + hex("Plain"), alone = "/slides/" + hex("Alone");
    make_project(box, alpha, {"a.png"});
    // Alpha is a project, so Inner must not appear: the table below expects no children for Alpha.
    make_project(box, alpha + "/" + hex("Inner"), {"i.png"}); // a project in a project
    make_project(box, folder + "/" + hex("Sub"), {"s.png"});
    make_dir(box, folder + "/.hidden");
    make_dir(box, hidden_only + "/.thumb");
    // Plain and Alone mark out what counts as a project. Both have a prj.prj, but Plain also has
    // an entry called slides, even if it is a plain file, and gets the project icon; Alone has
    // none and stays a folder.
    box.write(plain + "/prj.prj", "x\r\n");
    box.write(plain + "/slides", "a plain file");
    box.write(alone + "/prj.prj", "x\r\n");
    make_dir(box, "/slides/.trash/" + hex("Old"));
    make_dir(box, "/slides/zz"); // not hex: the tool prints nothing
    write_xpm(box, "/var/.ap/bin/pixmaps/folder_home.xpm", 7, 7);
    write_xpm(box, "/var/.ap/bin/pixmaps/folder.xpm", 5, 5);
    write_xpm(box, "/var/.ap/bin/pixmaps/project.xpm", 3, 3);
    Kiosk k(box);
    enter_view(k);

    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(node_text(root()), "Slides");
    EXPECT_STREQ(tree_node_path(root()), "/slides");
    EXPECT_EQ(icon_width(root()), 7);
    EXPECT_TRUE(GTK_CTREE_ROW(root())->expanded);

    std::vector<Row> expected;
    // The expected rows follow the directory's own order, which depends on the file system, so no
    // fixed order could be written down here.
    for (const std::string& name : listing_order(box, "/slides")) {
        std::string text;
        // Decodes two hex digits at a time: "41" becomes 'A'. "zz" is left out because std::stoi
        // would throw on it.
        for (std::size_t i = 0; name != "zz" && i < name.size(); i += 2)
            text += char(std::stoi(name.substr(i, 2), nullptr, 16));
        // A decoded name keeps the newline that the tool prints after it. For "zz" the tool prints
        // nothing, so the directory name itself is shown, without a newline.
        expected.push_back({name == "zz" ? "zz" : text + "\n", "/slides/" + name});
    }
    std::vector<Row> shown = children(root());
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].text) << i;
        EXPECT_EQ(shown[i].path, expected[i].path) << i;
    }
    struct {
        std::string path;
        int icon;
        std::size_t children;
    } nodes[] = {{alpha, 3, 0}, {folder, 5, 1}, {hidden_only, 5, 0}, {plain, 3, 0}, {alone, 5, 0}};
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.path);
        GtkCTreeNode* node = node_of(n.path);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(icon_width(node), n.icon);
        EXPECT_EQ(children(node).size(), n.children);
        // A node without children is still no leaf, so it can be expanded later and have its
        // directory read then.
        EXPECT_FALSE(GTK_CTREE_ROW(node)->is_leaf);
        EXPECT_FALSE(GTK_CTREE_ROW(node)->expanded);
    }
    EXPECT_EQ(children(node_of(folder))[0].text, "Sub\n");

    // Every node's path is released with a trace when the tree is rebuilt.
    int nodes_now = 0;
    gtk_ctree_post_recursive(
        local_tree(), nullptr,
        [](GtkCTree*, GtkCTreeNode*, gpointer n) { ++*static_cast<int*>(n); }, &nodes_now);
    // The root, its six visible folders (Alpha, Folder, Hidden only, Plain, Alone, zz) and Sub
    // make 8.
    EXPECT_EQ(nodes_now, 8);
    // Drops the output so far, so that the count below sees the release of this one tree and
    // nothing printed earlier.
    k.new_output();
    enter_view(k);
    EXPECT_EQ(count(k.new_output(), "free\n"), nodes_now);
}

TEST(LocalTree, KeepsTheFirst1024Folders) {
    SimBox box;
    for (int i = 0; i < 1030; ++i)
        make_dir(box, "/slides/d" + std::to_string(i));
    // A fast stand-in decoder of this test's own: the name as it is.
    box.tool("/usr/bin/hex", "#!/bin/sh\nprintf '%s\\n' \"$2\"\n");
    Kiosk k(box);
    enter_view(k);
    std::vector<std::string> order = listing_order(box, "/slides");
    std::vector<Row> shown = children(root());
    ASSERT_EQ(shown.size(), 1024u);
    EXPECT_EQ(shown.front().path, "/slides/" + order.front());
    // Index 1023 is the 1024th name in directory order; the six after it are left out.
    EXPECT_EQ(shown.back().path, "/slides/" + order[1023]);
}

// A decoder that never stops printing: each capture stops at its capacity
// and closes the pipe, so the tree comes at once and the writers end.
TEST(LocalTree, DecoderThatPrintsWithoutEndGivesTheTreeAtOnce) {
    SimBox box;
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        make_dir(box, "/slides/" + hex(name));
    // The script writes down the exit status of `yes` once its pipe is closed. It needs the real
    // path of the file, which box.path gives; box.read below reads the same file.
    box.tool("/usr/bin/hex",
             "#!/bin/sh\nyes \"$2\"\necho \"$?\" >>" + box.path("/tmp/hex-ended") + "\n");
    Kiosk k(box);
    gint64 start = g_get_monotonic_time();
    enter_view(k);
    gint64 took_us = g_get_monotonic_time() - start;
    // One second, in microseconds.
    EXPECT_LT(took_us, 1000000);
    std::vector<Row> shown = children(root());
    ASSERT_EQ(shown.size(), 3u);
    // What was read is used: its first line.
    for (const Row& r : shown)
        EXPECT_EQ(r.text, r.path.substr(r.path.rfind('/') + 1) + "\n");
    // Every decoder ended by SIGPIPE (128 + 13).
    EXPECT_EQ(box.read("/tmp/hex-ended"), "141\n141\n141\n");
}

TEST(LocalTree, ExpansionReReadsTheDisk) {
    SimBox box;
    const std::string folder = "/slides/" + hex("Folder"), sub = folder + "/" + hex("Sub");
    make_project(box, sub, {"s.png"});
    Kiosk k(box);
    enter_view(k);
    ASSERT_EQ(children(node_of(folder)).size(), 1u);

    // A project copied in later shows when its folder is selected (and so
    // expanded).
    make_project(box, folder + "/" + hex("New"), {"n.png"});
    // Clears the trace of the first build, so that the "expand" line found below must come from
    // the selection.
    k.new_output();
    select_and_load(k, folder);
    EXPECT_TRUE(GTK_CTREE_ROW(node_of(folder))->expanded);
    std::vector<Row> now = children(node_of(folder));
    ASSERT_EQ(now.size(), 2u);
    std::string out = k.new_output();
    EXPECT_NE(out.find("expand " + folder + "\n"), std::string::npos) << out;

    // A selected node under a refreshed node leaves the tree: it is
    // forgotten and Play and Delete no longer apply.
    select_and_load(k, sub);
    ASSERT_TRUE(k.sensitive(window_view_local, "button_delete"));
    make_project(box, "/slides/" + hex("Top"), {"t.png"});
    // Kept to show that a refresh replaces what is under the root but leaves the root node itself
    // in place.
    GtkCTreeNode* r = root();
    k.new_output();
    // The root is already expanded, so it is collapsed first to make the next call a real
    // expansion.
    gtk_ctree_collapse(local_tree(), r);
    gtk_ctree_expand(local_tree(), r); // the whole tree from inside the root's expansion
    k.pump(600);
    EXPECT_EQ(root(), r);
    EXPECT_TRUE(GTK_CTREE_ROW(r)->expanded);
    EXPECT_NE(node_of("/slides/" + hex("Top")), nullptr);
    EXPECT_EQ(children(node_of(folder)).size(), 2u);
    // The node selected before was freed with the old rows, so a pointer left here would dangle.
    EXPECT_EQ(selected_tree_node, nullptr);
    EXPECT_FALSE(k.sensitive(window_view_local, "button_play"));
    EXPECT_FALSE(k.sensitive(window_view_local, "button_delete"));
    out = k.new_output();
    EXPECT_NE(out.find("expand /slides\n"), std::string::npos) << out;
    // Rebuilding must not look like a selection: no load may start after the refresh.
    EXPECT_EQ(count("\n" + out, "\nselect "), 0) << out;
}

TEST(LocalView, QuickSelectionsLoadOnlyTheLast) {
    SimBox box;
    std::vector<std::string> folders;
    for (const char* name : {"One", "Two", "Three", "Four", "Five"}) {
        folders.push_back("/slides/" + hex(name));
        make_project(box, folders.back() + "/" + hex(std::string(name) + " inner"), {"x.png"});
    }
    Kiosk k(box);
    enter_view(k);
    k.new_output();
    for (const std::string& f : folders) {
        // Each new selection comes before the load of the one before is due. The folder expands at
        // once, but its load is put off, so the five pumps of 50 pass without a "select" line.
        gtk_ctree_select(local_tree(), node_of(f));
        k.pump(50);
    }
    std::string out = k.new_output();
    EXPECT_EQ(count("\n" + out, "\nselect "), 0) << out;
    for (const std::string& f : folders) {
        EXPECT_NE(out.find("expand " + f + "\n"), std::string::npos) << f;
        EXPECT_TRUE(GTK_CTREE_ROW(node_of(f))->expanded) << f;
    }
    k.pump(600);
    out = k.new_output();
    // One load for five selections, and it is the last folder's.
    EXPECT_EQ(count("\n" + out, "\nselect "), 1) << out;
    EXPECT_NE(out.find("select " + folders.back() + "\n"), std::string::npos) << out;
    EXPECT_EQ(project_dir, folders.back());
}

TEST(LocalView, PlayAndDeleteFollowTheSelection) {
    SimBox box;
    const std::string project = "/slides/" + hex("Talk"), folder = "/slides/" + hex("Folder");
    make_project(box, project, {"a.png", "b.png", "c.png"});
    make_dir(box, folder);
    Kiosk k(box);
    // Play first, Delete second. A project gives (true, true), a folder or the root (false, true),
    // a slide (true, false) and no selection (false, false).
    auto buttons = [&] {
        return std::pair{k.sensitive(window_view_local, "button_play"),
                         k.sensitive(window_view_local, "button_delete")};
    };
    using P = std::pair<bool, bool>;

    enter_view(k);
    EXPECT_EQ(buttons(), P(false, false));
    // The tree built itself; nothing looks like a selection and no load runs.
    k.new_output();
    k.pump(600);
    EXPECT_EQ(count("\n" + k.new_output(), "\nselect "), 0);
    EXPECT_EQ(buttons(), P(false, false));
    EXPECT_EQ(GTK_WINDOW(window_view_local)->focus_widget, k.w(window_view_local, "ctree_local"));

    select_and_load(k, project);
    EXPECT_EQ(buttons(), P(true, true));
    EXPECT_EQ(slide_items(k).size(), 3u);
    EXPECT_EQ(project_file_path, project + "/prj.prj");

    select_and_load(k, folder);
    // Selecting a folder also empties the slide list and the project file path, so nothing of the
    // project shown before can still be played.
    EXPECT_EQ(buttons(), P(false, true));
    EXPECT_TRUE(slide_items(k).empty());
    EXPECT_TRUE(project_file_path.empty());

    select_and_load(k, "/slides");
    EXPECT_EQ(buttons(), P(false, true));
    EXPECT_EQ(project_dir, "/slides");

    // A slide selected takes the tree's selection away.
    select_and_load(k, project);
    k.new_output();
    gtk_list_select_child(GTK_LIST(k.w(window_view_local, "list_local")), slide_items(k)[1]);
    k.pump();
    EXPECT_EQ(buttons(), P(true, false));
    EXPECT_EQ(GTK_CLIST(local_tree())->selection, nullptr);
    EXPECT_EQ(selected_tree_node, nullptr);
    EXPECT_EQ(selected_slide, "b.png");
    std::string out = k.new_output();
    // The order matters here: the slide is recorded first, and the tree node is unselected as a
    // result of it.
    EXPECT_NE(out.find("select slide: b.png\nb.png\nunselect " + project + "\n"), std::string::npos)
        << out;
    // BackSpace cannot delete while a slide is selected.
    k.key(window_view_local, GDK_BackSpace);
    // Had the key started a delete, the question screen would be the current one.
    EXPECT_EQ(current_screen, window_view_local);

    // With the slide unselected too, neither the tree nor the list has a selection, so both
    // buttons go off; the tree's old selection does not come back.
    gtk_list_unselect_child(GTK_LIST(k.w(window_view_local, "list_local")), slide_items(k)[1]);
    k.pump();
    EXPECT_EQ(buttons(), P(false, false));

    // Entering from the main screen starts afresh.
    select_and_load(k, project);
    enter_view(k);
    EXPECT_EQ(buttons(), P(false, false));
    EXPECT_TRUE(slide_items(k).empty());
}

TEST(LocalView, SlideEntriesWithThumbnailsOrTheFallback) {
    SimBox box;
    const std::string project = "/slides/" + hex("Seven");
    std::vector<std::string> names = {"1.png", "2.png", "3.png", "4.png", "5.png",
                                      "6.png", "7.png", "8.png", "9.png"};
    // The nine slides cover the cases: 1 and 3 have a small thumbnail, 2, 6 and 7 have none, 4 is
    // far too wide, 5 is no image, 8 is one pixel wider than the screen and 9 fits it exactly.
    make_project(box, project, names, {"1.png", "3.png"});
    write_position_png(box, project + "/slides/.thumb/4.png", 40000, 10); // too wide to show
    box.write(project + "/slides/.thumb/5.png", "not an image");
    // A thumbnail is shown up to the screen's size; a larger one is not
    // decoded at all.
    write_position_png(box, project + "/slides/.thumb/8.png", 801, 600);
    write_position_png(box, project + "/slides/.thumb/9.png", 800, 600);
    write_xpm(box, "/var/.ap/bin/pixmaps/image.xpm", 7, 5);
    Kiosk k(box);
    enter_view(k);
    k.new_output();
    select_and_load(k, project);

    std::vector<GtkWidget*> items = slide_items(k);
    ASSERT_EQ(items.size(), names.size());
    std::string out = k.new_output();
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(static_cast<char*>(g_object_get_data(G_OBJECT(items[i]), "name")),
                     names[i].c_str());
        EXPECT_EQ(static_cast<char*>(g_object_get_data(G_OBJECT(items[i]), "dir")),
                  project + "/slides");
        bool thumb = names[i] == "1.png" || names[i] == "3.png";
        // A thumbnail of 6 x 4 or 800 x 600 shows as it is; the other six entries show the 7 x 5
        // fallback.
        EXPECT_EQ(picture_size(entry_picture(items[i])), thumb                 ? std::pair(6, 4)
                                                         : names[i] == "9.png" ? std::pair(800, 600)
                                                                               : std::pair(7, 5));
        // The thumbnail's path is traced for each slide, even where the file is missing or
        // unusable.
        EXPECT_NE(
            out.find("File: " + names[i] + "\n-" + project + "/slides/.thumb/" + names[i] + "-\n"),
            std::string::npos);
    }
}

TEST(LocalView, TheThumbnailsOfAListHoldAtMost64MiBOfPixmaps) {
    SimBox box;
    const std::string project = "/slides/" + hex("Large");
    std::vector<std::string> names;
    for (int i = 0; i < 36; ++i)
        names.push_back(std::to_string(100 + i) + ".png");
    make_project(box, project, names, {});
    for (const std::string& n : names)
        write_position_png(box, project + "/slides/.thumb/" + n, 800, 600);
    write_xpm(box, "/var/.ap/bin/pixmaps/image.xpm", 7, 5);
    Kiosk k(box);
    enter_view(k);
    select_and_load(k, project);
    std::vector<GtkWidget*> items = slide_items(k);
    ASSERT_EQ(items.size(), names.size());
    // At 4 bytes a pixel, 800 x 600 takes 1,920,000 bytes. 34 of them make 65,280,000, below the
    // 67,108,864 of 64 MiB; a 35th would make 67,200,000. Indexes 0 to 33 therefore show their
    // thumbnails.
    for (std::size_t i = 0; i < items.size(); ++i) // 34 x 1.92 MB, then the fallback
        EXPECT_EQ(picture_size(entry_picture(items[i])),
                  i < 34 ? std::pair(800, 600) : std::pair(7, 5))
            << names[i];
    // A list filled again starts afresh.
    select_and_load(k, project);
    // The second load made new entries, so the old pointers must not be used. If the total were
    // carried over from the first load, entry 33 would show the fallback.
    items = slide_items(k);
    ASSERT_EQ(items.size(), names.size());
    EXPECT_EQ(picture_size(entry_picture(items[33])), std::pair(800, 600));
    EXPECT_EQ(picture_size(entry_picture(items[34])), std::pair(7, 5));
}

TEST(LocalView, Options) {
    SimBox box;
    Kiosk k(box);
    enter_view(k);
    auto toggle = [&](const char* name) { return GTK_TOGGLE_BUTTON(k.w(window_view_local, name)); };
    for (const char* name : {"combo_timedelay", "checkbutton_shuffle", "checkbutton_repeat"})
        EXPECT_FALSE(k.sensitive(window_view_local, name)) << name;

    gtk_toggle_button_set_active(toggle("checkbutton_autoplay"), TRUE);
    EXPECT_TRUE(autoplay_on);
    for (const char* name : {"combo_timedelay", "checkbutton_shuffle", "checkbutton_repeat"})
        EXPECT_TRUE(k.sensitive(window_view_local, name)) << name;
    gtk_toggle_button_set_active(toggle("checkbutton_shuffle"), TRUE);
    gtk_toggle_button_set_active(toggle("checkbutton_repeat"), TRUE);
    EXPECT_TRUE(shuffle_on);
    EXPECT_TRUE(repeat_on);

    // Shuffle and repeat apply only with autoplay, so turning it off must clear their flags and
    // their check marks as well as grey them out.
    gtk_toggle_button_set_active(toggle("checkbutton_autoplay"), FALSE);
    EXPECT_FALSE(autoplay_on);
    EXPECT_FALSE(shuffle_on);
    EXPECT_FALSE(repeat_on);
    EXPECT_FALSE(gtk_toggle_button_get_active(toggle("checkbutton_shuffle")));
    EXPECT_FALSE(gtk_toggle_button_get_active(toggle("checkbutton_repeat")));
    for (const char* name : {"combo_timedelay", "checkbutton_shuffle", "checkbutton_repeat"})
        EXPECT_FALSE(k.sensitive(window_view_local, name)) << name;

    EXPECT_EQ(delay_seconds, 3);
    EXPECT_EQ(k.text(window_view_local, "entry_timedelay"), "3 sec");
    k.set_text(window_view_local, "entry_timedelay", "120 sec");
    EXPECT_EQ(delay_seconds, 120);
    // Text without a number leaves the last delay in force instead of setting it to 0.
    k.set_text(window_view_local, "entry_timedelay", "sec");
    EXPECT_EQ(delay_seconds, 120);
    // The options outlive a visit.
    gtk_toggle_button_set_active(toggle("checkbutton_autoplay"), TRUE);
    enter_view(k);
    EXPECT_TRUE(autoplay_on);
    EXPECT_EQ(delay_seconds, 120);
}

TEST(LocalView, DeleteAFolderOrTheWholeStore) {
    SimBox box;
    const std::string keep = "/slides/" + hex("Keep"), folder = "/slides/" + hex("Old talks");
    make_project(box, keep, {"k.png"});
    make_project(box, folder + "/" + hex("Inner"), {"i.png"});
    make_dir(box, "/slides/.system");
    box.write("/slides/.marker", "x");
    Kiosk k(box);
    int questions = 0;
    // `prepare` is a plain function pointer, so the hook cannot capture anything; it reaches the
    // counter and the function it replaces through statics.
    static int* asked = &questions;
    ScreenEntry* check = screen_entry(window_check_message);
    static void (*check_hook)() = check->prepare;
    check->prepare = [] {
        ++*asked;
        check_hook();
    };
    std::string question;
    // Arms the reply, so call it before the click or key that asks the question. `ok` is captured
    // by value because the action runs after this call has returned.
    auto answer = [&](bool ok) {
        k.when_current(window_check_message, [&, ok] {
            question = k.text(window_check_message, "label_check_message");
            k.click(window_check_message, ok ? "button_check_ok" : "button_check_cancel");
        });
    };
    enter_view(k);

    // Cancel removes nothing but still starts afresh.
    select_and_load(k, folder);
    answer(false);
    k.click(window_view_local, "button_delete");
    // The newline before the question mark is part of the decoded name, as the tree shows it.
    EXPECT_EQ(question, "Are you sure to delete Old talks\n?");
    EXPECT_TRUE(box.exists(folder));
    EXPECT_EQ(current_screen, window_view_local);
    EXPECT_FALSE(k.sensitive(window_view_local, "button_delete"));
    EXPECT_FALSE(k.sensitive(window_view_local, "button_play"));
    // Keep and Old talks; the hidden .system folder gets no node.
    EXPECT_EQ(children(root()).size(), 2u);

    // One BackSpace press, one question (the button also has BackSpace as
    // its accelerator).
    select_and_load(k, folder);
    // The cancelled question above has been counted already, so the count starts again for the key
    // press.
    questions = 0;
    answer(true);
    k.key(window_view_local, GDK_BackSpace);
    // Leaves time for a second question to come up, which would make the count 2.
    k.pump(100);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(box.exists(folder));
    EXPECT_TRUE(box.exists(keep + "/prj.prj"));
    EXPECT_EQ(current_screen, window_view_local);
    EXPECT_EQ(node_of(folder), nullptr);
    EXPECT_FALSE(k.sensitive(window_view_local, "button_delete"));

    select_and_load(k, "/slides");
    answer(true);
    k.click(window_view_local, "button_delete");
    EXPECT_EQ(question, "Are you sure to delete all files?");
    EXPECT_FALSE(box.exists(keep));
    // Deleting at the root removes the visible entries but leaves the hidden ones at the top of
    // the store.
    EXPECT_TRUE(box.exists("/slides/.system"));
    EXPECT_TRUE(box.exists("/slides/.marker"));
    EXPECT_TRUE(children(root()).empty());
    EXPECT_EQ(current_screen, window_view_local);
}

TEST(LocalTree, DeepFoldersWhilePathsFitAndNoneCut) {
    SimBox box;
    struct Case {
        std::size_t length; // of the folder's box path; it holds the folder "c"
        bool shown, child_shown;
    } cases[] = {{1020, true, true},  {1021, true, true},   {1022, true, false},
                 {1023, true, false}, {1024, false, false}, {1025, false, false}};
    std::vector<std::string> dirs;
    char fill = 'g';
    for (const Case& c : cases) {
        // A letter of its own for each case keeps the paths apart. With shared parent folders, the
        // sum below would count one directory several times.
        dirs.push_back(make_deep_dir(box, c.length, fill++));
        make_dir(box, dirs.back() + "/c");
    }
    // Every directory whose path fits is a node, decoded once.
    std::size_t fitting = 0;
    for (const std::string& d : dirs) {
        std::vector<std::size_t> lengths = {d.size(), d.size() + 2}; // the folder and "c"
        // "/slides/" is 8 characters, so the search starts inside the first folder's name and
        // leaves out the root. The position of a slash is the length of the path before it: a
        // first part of 253 characters ends at 261.
        for (std::size_t at = d.find('/', 8); at != std::string::npos; at = d.find('/', at + 1))
            lengths.push_back(at); // the folders above it
        fitting += std::count_if(lengths.begin(), lengths.end(), [](auto n) { return n <= 1023; });
    }
    Kiosk k(box);
    // Start-up may run tools as well; clearing here leaves the calls made by entering the view.
    box.clear_calls();
    OutputCapture errors(STDERR_FILENO);
    enter_view(k);
    const std::string err = errors.finish();
    EXPECT_EQ(current_screen, window_view_local);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.length);
        EXPECT_EQ(node_of(dirs[i]) != nullptr, c.shown);
        EXPECT_EQ(node_of(dirs[i] + "/c") != nullptr, c.child_shown);
        // The folder is named if it does not fit itself, otherwise its child "c". The message must
        // appear in just those cases where the child is not shown.
        const std::string skipped = c.shown ? dirs[i] + "/c" : dirs[i];
        EXPECT_EQ(err.find("path too long: " + skipped + "\n") != std::string::npos,
                  !c.child_shown);
    }
    std::size_t hex_calls = 0;
    for (const auto& call : box.calls())
        hex_calls += call[0] == "hex";
    // More calls would mean that a directory was decoded twice or that one was decoded although
    // its path does not fit.
    EXPECT_EQ(hex_calls, fitting);
}

TEST(LocalView, ThumbnailAndSlidePathsThatDoNotFitAreNotCut) {
    SimBox box;
    // 1000 + "/prj.prj" fits; "<dir>/slides/.thumb/" is 1016 characters, and
    // "<dir>/slides/" 1008, so both names below do not fit whole. Cut at
    // 1023 they would name the other files.
    const std::string dir = make_deep_dir(box, 1000, 'p');
    const std::string thumb = "abcdefgh.png", slide = "abcdefghijklmnopq.png";
    make_project(box, dir, {thumb, slide}, {thumb, "abcdefg"});
    // 1008 characters and this name's 15 make 1023, so a slide path cut there would name this
    // file. It is a real picture, so a cut path would load instead of failing.
    write_position_png(box, dir + "/slides/abcdefghijklmno", 16, 12);
    write_xpm(box, "/var/.ap/bin/pixmaps/image.xpm", 7, 5);
    Kiosk k(box);
    enter_view(k);
    // Capturing starts after the tree is built, and covers both the thumbnail of the load and the
    // slide of the play attempt.
    OutputCapture errors(STDERR_FILENO);
    select_and_load(k, dir);
    std::vector<GtkWidget*> items = slide_items(k);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(picture_size(entry_picture(items[0])), std::pair(7, 5));
    // The second slide has no thumbnail at all, so it shows the fallback for a different reason
    // than the first.
    EXPECT_EQ(picture_size(entry_picture(items[1])), std::pair(7, 5));

    k.new_output();
    EXPECT_FALSE(play_from_slide(slide.c_str()));
    k.pump();
    const std::string err = errors.finish();
    EXPECT_NE(err.find("path too long: " + dir + "/slides/.thumb/" + thumb + "\n"),
              std::string::npos);
    EXPECT_NE(err.find("path too long: " + dir + "/slides/" + slide + "\n"), std::string::npos);
    EXPECT_NE(k.new_output().find("load pixmap failed..."), std::string::npos);
    EXPECT_EQ(current_screen, window_error_message);
}

// A folder whose decoded name is not UTF-8 and a slide named likewise: the
// tree and the list show them replaced; paths and traces keep the bytes.
TEST(LocalView, NamesNotUtf8AreShownReplaced) {
    SimBox box;
    // The byte e9 followed by nothing is an incomplete UTF-8 sequence.
    const std::string project = "/slides/" + hex("Caf\xe9");
    make_project(box, project, {"b\xe9.png"});
    Kiosk k(box);
    enter_view(k);
    GtkCTreeNode* node = node_of(project);
    ASSERT_NE(node, nullptr);
    // The bytes ef bf bd are U+FFFD, the replacement character, put in place of the one bad byte.
    EXPECT_EQ(node_text(node), "Caf\xef\xbf\xbd\n");
    k.new_output();
    select_and_load(k, project);
    EXPECT_EQ(project_dir, project);
    std::vector<GtkWidget*> items = slide_items(k);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_STREQ(static_cast<char*>(g_object_get_data(G_OBJECT(items[0]), "name")), "b\xe9.png");
    EXPECT_NE(k.new_output().find("File: b\xe9.png\n"), std::string::npos);
    // The delete question names the folder as the tree shows it.
    k.answer_confirmation(false);
    k.click(window_view_local, "button_delete");
    k.pump(100);
    // GTK warns when it is given text that is not UTF-8, so a raw name reaching the tree, the list
    // or the question would show up here.
    for (const std::string& w : k.warnings())
        EXPECT_EQ(w.find("UTF-8"), std::string::npos) << w;
    EXPECT_TRUE(box.exists(project + "/prj.prj"));
}
