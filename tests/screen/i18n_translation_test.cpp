// Every screen in one language: the real start-up on a simulated box whose
// catalogues come from po/, run under the locale named by OMBRIX_TEST_LOCALE
// (de_DE.UTF-8, zh_TW.UTF-8, ...), with only the fonts a deployment installs.
// Each label, dialog text, status line and window title must show the
// translation that the po file holds, and no translated text may be wider or
// taller than the widget the layout gives it, nor use a glyph the fonts lack.
// A text that does not fit is mended in the translation, not in the layout.
// A text that wraps must break between words: no line may start with
// punctuation that belongs to the line before, a hyphenated compound may not
// split at its hyphen, nor a Chinese word across two lines. The box's demo
// skin is drawn in the language too.
#include "tests/support/kiosk.h"
#include "ui/dialogs.h"
#include "ui/navigation.h"
#include "ui/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- The translation as the po file holds it -------------------------------

// The text of a quoted po string, escapes resolved.
std::string po_unquote(const std::string& line, std::size_t from) {
    std::string out;
    std::size_t open = line.find('"', from);
    std::size_t close = line.rfind('"');
    if (open == std::string::npos || close <= open)
        return out;
    for (std::size_t i = open + 1; i < close; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < close) {
            char e = line[++i];
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
            out += c;
        }
    }
    return out;
}

// msgid -> msgstr of a po file; fuzzy entries count as untranslated, since
// msgfmt leaves them out of the catalogue.
std::map<std::string, std::string> po_read(const std::string& path) {
    std::map<std::string, std::string> out;
    std::ifstream in(path);
    std::string line, id, str, *field = nullptr;
    bool fuzzy = false, next_fuzzy = false;
    auto flush = [&] {
        if (field && !id.empty() && !fuzzy)
            out[id] = str;
        id.clear();
        str.clear();
        field = nullptr;
    };
    while (std::getline(in, line)) {
        if (line.rfind("#,", 0) == 0) {
            flush();
            next_fuzzy = line.find("fuzzy") != std::string::npos;
        } else if (line.rfind("msgid ", 0) == 0) {
            flush();
            fuzzy = next_fuzzy;
            next_fuzzy = false;
            id = po_unquote(line, 5);
            field = &id;
        } else if (line.rfind("msgstr ", 0) == 0) {
            str = po_unquote(line, 6);
            field = &str;
        } else if (line.rfind("\"", 0) == 0 && field) {
            *field += po_unquote(line, 0);
        }
    }
    flush();
    return out;
}

std::string locale_name() {
    const char* l = std::getenv("OMBRIX_TEST_LOCALE");
    return l && *l ? l : "de_DE.UTF-8";
}

// The po file gettext would take for the locale: LL_CC, else LL.
std::string po_path() {
    std::string l = locale_name();
    l = l.substr(0, l.find('.'));
    for (const std::string& name : {l, l.substr(0, l.find('_'))}) {
        std::string p = std::string(OMBRIX_SOURCE_DIR) + "/po/" + name + ".po";
        if (std::ifstream(p))
            return p;
    }
    return {};
}

// The language of the po file: de, zh_TW.
std::string po_language() {
    std::string p = po_path();
    p = p.substr(p.rfind('/') + 1);
    return p.substr(0, p.find('.'));
}

const std::map<std::string, std::string>& catalogue() {
    static const std::map<std::string, std::string> c = po_read(po_path());
    return c;
}

// The translation of a text; a missing one fails the test.
std::string T(const std::string& msgid) {
    auto it = catalogue().find(msgid);
    if (it == catalogue().end() || it->second.empty()) {
        ADD_FAILURE() << "no translation of \"" << msgid << "\" in " << po_path();
        return msgid;
    }
    return it->second;
}

template <typename... A> std::string format(const std::string& f, A... args) {
    gchar* s = g_strdup_printf(f.c_str(), args...);
    std::string out = s;
    g_free(s);
    return out;
}

// ---- The language and the fonts of a deployment ----------------------------

// The fonts the deployment installs: fonts-dejavu-core for Latin text and
// fonts-wqy-zenhei for Chinese. The kiosk sees these and no other, so the
// widths measured here are the ones the box shows.
const char* const deployment_fonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
};

// A font configuration that offers exactly the deployment's fonts (with the
// system's usual aliases), in a folder of the box.
void use_deployment_fonts(const SimBox& box) {
    const std::string dir = box.root() + "/.fonts";
    std::string conf = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                       "<fontconfig>\n  <dir>" +
                       dir + "/files</dir>\n  <cachedir>" + dir +
                       "/cache</cachedir>\n"
                       "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                       "</fontconfig>\n";
    box.write("/.fonts/fonts.conf", conf);
    const std::filesystem::path files = dir + "/files";
    std::error_code error;
    std::filesystem::create_directories(files, error);
    ASSERT_FALSE(error) << files << ": " << error.message();
    for (const char* f : deployment_fonts) {
        ASSERT_TRUE(std::ifstream(f)) << f << " is missing: run scripts/install-deps";
        const std::filesystem::path font(f);
        std::filesystem::create_symlink(font, files / font.filename(), error);
        ASSERT_FALSE(error) << f << ": " << error.message();
    }
    setenv("FONTCONFIG_FILE", (dir + "/fonts.conf").c_str(), 1);
}

// The program's environment names the locale as a user's LANG would.
void use_locale() {
    for (const char* v : {"LC_ALL", "LANGUAGE", "LC_MESSAGES", "LC_CTYPE"})
        unsetenv(v);
    setenv("LANG", locale_name().c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr)
        << "the locale " << locale_name() << " is not installed: run scripts/install-deps";
    ASSERT_FALSE(po_path().empty()) << "no po file for " << locale_name();
}

BoxOptions in_language(BoxOptions o) {
    static const std::string lang = po_language();
    o.lang = lang.c_str();
    return o;
}

// A box in the language, with its skin and fonts; the kiosk starts after `setup`.
struct Translated {
    SimBox box;
    std::unique_ptr<Kiosk> k;
    explicit Translated(BoxOptions o = {}) : box(in_language(o)) {
        use_locale();
        use_deployment_fonts(box);
    }
    Kiosk& start() {
        k = std::make_unique<Kiosk>(box);
        return *k;
    }
};

// ---- Fit -------------------------------------------------------------------

// The text of a label or entry measured against the room its widget has.
// Across, the text needs its whole advance: a label the width the layout
// requests for it (less its padding), an entry the text area of its window
// (less the inner border). Down, no drawn pixel may fall outside the widget:
// the glyphs' ink, placed where the label draws its layout, must lie within
// the height it is given (a font's line box may be a pixel taller than the
// glyphs; that is not cut off). Wrapping labels are laid out in their width,
// so their height tells whether all lines fit.
::testing::AssertionResult fits(GtkWidget* widget) {
    if (!widget)
        return ::testing::AssertionFailure() << "no widget";
    PangoLayout* layout = nullptr;
    PangoRectangle ink, logical;
    int room_w = 0, room_h = 0, top = 0;
    if (GTK_IS_LABEL(widget)) {
        layout = gtk_label_get_layout(GTK_LABEL(widget));
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        gtk_widget_get_size_request(widget, &room_w, &room_h);
        if (room_w <= 0 || room_h <= 0) {
            room_w = widget->allocation.width;
            room_h = widget->allocation.height;
        }
        gint xpad = 0, ypad = 0;
        gfloat xalign = 0, yalign = 0;
        gtk_misc_get_padding(GTK_MISC(widget), &xpad, &ypad);
        gtk_misc_get_alignment(GTK_MISC(widget), &xalign, &yalign);
        // Where GtkLabel puts the layout: one line aligned even when it is
        // taller than the room, several lines from the top then.
        double spare = (room_h - (logical.height + 2 * ypad)) * yalign;
        if (pango_layout_get_line_count(layout) > 1)
            spare = std::max(spare, 0.0);
        top = int(std::floor(ypad + spare));
        room_w -= 2 * xpad;
    } else if (GTK_IS_ENTRY(widget)) {
        GtkEntry* entry = GTK_ENTRY(widget);
        if (!entry->text_area)
            return ::testing::AssertionFailure() << "entry not realized";
        layout = gtk_entry_get_layout(entry);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        gdk_drawable_get_size(entry->text_area, &room_w, &room_h);
        const GtkBorder* inner = gtk_entry_get_inner_border(entry);
        room_w -= inner ? inner->left + inner->right : 4; // GtkEntry's default border: 2 a side
        top = (room_h - logical.height) / 2;              // GtkEntry centres its line
    } else {
        return ::testing::AssertionFailure() << G_OBJECT_TYPE_NAME(widget) << " holds no text";
    }
    const int ink_top = top + ink.y, ink_bottom = top + ink.y + ink.height;
    const int unknown = pango_layout_get_unknown_glyphs_count(layout);
    if (logical.width > room_w || ink_top < 0 || ink_bottom > room_h || unknown > 0)
        return ::testing::AssertionFailure()
               << "\"" << pango_layout_get_text(layout) << "\" is " << logical.width
               << " px wide and drawn from row " << ink_top << " to " << ink_bottom << " in "
               << gtk_widget_get_name(widget) << ", which has " << room_w << " x " << room_h
               << (unknown ? "; it has glyphs that no installed font covers" : "");
    return ::testing::AssertionSuccess();
}

// ---- Line breaks -----------------------------------------------------------

// Two-character words of the Chinese catalogue that a line must not split.
const char* const chinese_words[] = {
    "鎖定", "連線", "電腦", "網路", "設定", "密碼", "檔案", "錯誤", "格式", "位址", "中斷",
    "名稱", "主機", "遠端", "失敗", "無法", "程式", "資料", "索引", "範圍", "過期", "確定",
    "刪除", "簡報", "儲存", "系統", "重新", "啟動", "協定", "回應", "逾時", "輸入", "稍後",
    "擁有", "清單", "可能", "目前", "使用", "圖片", "載入", "開啟", "意外", "不明",
};

bool is_hyphen(gunichar c) {
    return c == '-' || c == 0x2010 || c == 0x2011;
}

// Punctuation that closes or follows what stands before it: a line may not
// start with it.
bool trails(gunichar c) {
    switch (g_unichar_type(c)) {
    case G_UNICODE_CLOSE_PUNCTUATION:
    case G_UNICODE_FINAL_PUNCTUATION:
    case G_UNICODE_OTHER_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

// The label's text breaks between words in the lines the label lays out.
::testing::AssertionResult breaks_well(GtkWidget* widget) {
    if (!GTK_IS_LABEL(widget))
        return ::testing::AssertionSuccess();
    PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(widget));
    const std::string text = pango_layout_get_text(layout);
    auto at = [&text](std::size_t i) { return g_utf8_get_char(text.c_str() + i); };
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        const auto* line = static_cast<PangoLayoutLine*>(l->data);
        const std::size_t start = line->start_index;
        if (start == 0 || start >= text.size())
            continue;
        // The previous line's last character other than a blank, and the
        // next line's first word.
        std::size_t end = start;
        while (end > 0 && text[end - 1] == ' ')
            --end;
        const std::size_t last = end > 0 ? g_utf8_prev_char(text.c_str() + end) - text.c_str() : 0;
        std::size_t word_end = text.find_first_of(" \n", start);
        if (word_end == std::string::npos)
            word_end = text.size();
        bool lone = true;
        for (const char* p = text.c_str() + start; p < text.c_str() + word_end;
             p = g_utf8_next_char(p))
            lone = lone && g_unichar_ispunct(g_utf8_get_char(p));
        const std::string before = text.substr(0, start), after = text.substr(start);
        auto failure = [&](const char* what) {
            return ::testing::AssertionFailure() << what << ": \"" << before << "\" / \"" << after
                                                 << "\" in " << gtk_widget_get_name(widget);
        };
        if (lone || trails(at(start)))
            return failure("a line starts with punctuation");
        if (end > 0 && end == start && is_hyphen(at(last)) && g_unichar_isalnum(at(start)))
            return failure("a compound splits at its hyphen");
        if (end == start) {
            const char* next = g_utf8_next_char(text.c_str() + start);
            const std::string pair = text.substr(last, next - text.c_str() - last);
            for (const char* word : chinese_words)
                if (pair == word)
                    return failure("a word splits across lines");
        }
    }
    return ::testing::AssertionSuccess();
}

// The widget shows the text, the text fits in it and breaks between words.
void expect_shows(Kiosk& k, GtkWidget* screen, const char* name, const std::string& text) {
    SCOPED_TRACE(name);
    EXPECT_EQ(k.text(screen, name), text);
    EXPECT_TRUE(fits(k.w(screen, name)));
    EXPECT_TRUE(breaks_well(k.w(screen, name)));
}

std::string title(GtkWidget* screen) {
    const char* t = gtk_window_get_title(GTK_WINDOW(screen));
    return t ? t : "";
}

// Runs `check` while the dialog `screen` is current, then presses `button`.
void answer(Kiosk& k, GtkWidget* screen, const char* button, std::function<void()> check) {
    k.when_current(screen, [&k, screen, button, check] {
        check();
        gtk_button_clicked(GTK_BUTTON(k.w(screen, button)));
    });
}

GtkCTree* local_tree(Kiosk& k) {
    return GTK_CTREE(k.w(window_view_local, "ctree_local"));
}

std::string node_text(GtkCTree* tree, GtkCTreeNode* node) {
    gchar* text = nullptr;
    gtk_ctree_node_get_pixtext(tree, node, 0, &text, nullptr, nullptr, nullptr);
    return text ? text : "";
}

// Selects a tree row and waits for its delayed load.
void select_node(Kiosk& k, GtkCTreeNode* node) {
    gtk_ctree_select(local_tree(k), node);
    k.pump(700);
}

} // namespace

// ---- The screens -----------------------------------------------------------

TEST(Translation, CatalogueKeepsTheNumbersAndValues) {
    // The delay choices are read back as the number they start with; the
    // channels and default entry texts are written back to settings files.
    for (const char* choice : {"3 sec", "5 sec", "10 sec", "20 sec", "30 sec", "60 sec", "120 sec"})
        EXPECT_EQ(std::atoi(T(choice).c_str()), std::atoi(choice)) << choice;
    for (const char* value : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
                              "169.254.1.1", "255.255.255.0", "8.8.8.8", "Ombrix", "label1"})
        EXPECT_EQ(T(value), value);
}

TEST(Translation, WindowTitles) {
    Translated r;
    r.start();
    const std::pair<GtkWidget*, const char*> titles[] = {
        {window_main, "Main"},
        {window_remo, "remo"},
        {window_remo_add, "remo add"},
        {window_search, "search window"},
        {window_password, "password"},
        {window_view_local, "view local"},
        {window_graphic, "window1"},
        {config_screen, "config"},
        {window_error_message, "error message window"},
        {window_info_message, "window_info_message"},
        {window_check_message, "check message window"},
    };
    for (auto [screen, msgid] : titles)
        EXPECT_EQ(title(screen), T(msgid)) << msgid;
}

TEST(Translation, MainScreenStatusLines) {
    // The widest lines the panel shows: the DHCP server note, a store of a
    // terabyte, nearly full.
    Translated r({.dhcp_server = true});
    r.box.write("/etc/sim/df", "Filesystem     1K-blocks       Used  Available Use% Mounted on\n"
                               "/dev/hda3     1953514584  1946514584  987654321 100% /slides\n");
    Kiosk& k = r.start();
    expect_shows(k, window_main, "label_info",
                 format(T("Host Name: %s      IP: %s"), "ombrix-room", "192.168.100.1"));
    expect_shows(k, window_main, "label_wlan",
                 format(T("ESSID: %s      WEP: %s      %s"), "Ombrix Room", "Off",
                        "Private DHCP Service")); // the note stays untranslated
    expect_shows(k, window_main, "label_memory",
                 format(T("Memory Status: %s"),
                        format(T("Available %sK, Use %s"), "987654321", "100%").c_str()));
}

// The longest pieces of a box: a host name of 56 characters, an ESSID of 32
// bytes, a free space of nine digits and the DHCP note. The host name and the
// ESSID are shortened with an ellipsis; the rest of each line stays whole.
TEST(Translation, MainScreenStatusLinesWithTheLongestValues) {
    const std::string host = "meeting-room-4-north-wing-building-b-floor-3-ombrix-0042";
    const std::string essid = "Konferenzraum S\xc3\xbc"
                              "d Etage Gast 5G";
    ASSERT_EQ(host.size(), 56u);
    ASSERT_EQ(essid.size(), 32u);
    Translated r({.dhcp_server = true});
    r.box.write("/etc/sim/hostname", host + "\n");
    r.box.write("/etc/sysconfig/wlan",
                "MODE=\"Master\"\nESSID=\"" + essid + "\"\nCHANNEL=\"11\"\n");
    r.box.write("/etc/sim/df", "Filesystem     1K-blocks       Used  Available Use% Mounted on\n"
                               "/dev/hda3     1953514584  1946514584  987654321 100% /slides\n");
    Kiosk& k = r.start();
    // The line of `compose` with the piece cut to some of its first
    // characters and an ellipsis, as the label shows it; empty if none is.
    auto shortened = [](const std::string& shown, const std::string& piece,
                        const std::function<std::string(const char*)>& compose) {
        for (const char* end = piece.c_str() + piece.size(); end > piece.c_str();) {
            end = g_utf8_prev_char(end);
            std::string line = compose((std::string(piece.c_str(), end) + "\u2026").c_str());
            if (line == shown)
                return line;
        }
        return std::string();
    };
    const std::string info = k.text(window_main, "label_info");
    expect_shows(k, window_main, "label_info", shortened(info, host, [](const char* h) {
                     return format(T("Host Name: %s      IP: %s"), h, "192.168.100.1");
                 }));
    const std::string wlan = k.text(window_main, "label_wlan");
    expect_shows(k, window_main, "label_wlan", shortened(wlan, essid, [](const char* e) {
                     return format(T("ESSID: %s      WEP: %s      %s"), e, "Off",
                                   "Private DHCP Service");
                 }));
    expect_shows(k, window_main, "label_memory",
                 format(T("Memory Status: %s"),
                        format(T("Available %sK, Use %s"), "987654321", "100%").c_str()));
}

// The box's skin is the demo skin drawn in the language: the English
// pictures with those of the language laid over them.
TEST(Translation, DemoSkinInTheLanguage) {
    Translated r;
    const std::string dir = std::string(OMBRIX_SOURCE_DIR) + "/sim/skin/lang/" + po_language();
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    };
    for (const char* picture : {"title_remo.gif", "dialog_check.gif", "window_config_200.gif",
                                "button_remo_normal.png", "cb_autoplay_down.png"}) {
        SCOPED_TRACE(picture);
        const std::string translated = bytes(dir + "/gif/" + picture);
        ASSERT_FALSE(translated.empty());
        EXPECT_NE(translated, bytes(std::string(OMBRIX_SOURCE_DIR) + "/sim/skin/gif/" + picture));
        EXPECT_EQ(r.box.read(std::string("/var/.ap/bin/gif/") + picture), translated);
    }
}

// The line-break check on the error dialog's label, with texts that broke
// badly there before they were mended (in either language's fonts).
TEST(Translation, LineBreakCheckFindsBreaksInsideWords) {
    Translated r;
    Kiosk& k = r.start();
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"Der Hostname darf das Zeichen ' nicht enthalten.", "punctuation"},
        {"Ungültiges Format der IP-Adresse.", "hyphen"},
        {"Rivodev 已被另一個 remolist 鎖定，請稍後再試。", "word"},
        {"無法中斷連線，因為此名稱不是該連線的擁有者。", "word"},
    };
    GtkWidget* label = k.w(window_error_message, "label_error_message");
    auto shown = [&k, label](const char* text) {
        show_error_message(text);
        k.pump();
        EXPECT_EQ(current_screen, window_error_message);
        ::testing::AssertionResult result = breaks_well(label);
        k.click(window_error_message, "button_dlg_ok");
        return result;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ::testing::AssertionResult result = shown(c.text);
        ASSERT_FALSE(result);
        EXPECT_NE(std::string(result.message()).find(c.fault), std::string::npos)
            << result.message();
    }
    EXPECT_TRUE(shown("Der Hostname darf kein Apostroph\u00a0(') enthalten."));
}

TEST(Translation, AdministratorPassword) {
    Translated r;
    Kiosk& k = r.start();
    k.click(window_main, "button_config");
    ASSERT_EQ(current_screen, window_password);
    expect_shows(k, window_password, "label_passwd", T("Please enter administrator password"));

    k.set_text(window_password, "entry_password", "wrong");
    k.click(window_password, "button_password_ok");
    ASSERT_EQ(current_screen, window_error_message);
    expect_shows(k, window_error_message, "label_error_message", T("Password error."));
}

TEST(Translation, SearchScreen) {
    Translated r;
    Kiosk& k = r.start();
    k.click(window_main, "button_remo");
    k.click(window_remo, "button_search");
    ASSERT_EQ(current_screen, window_search);
    expect_shows(k, window_search, "label_search", T("Please enter remote computer IP address"));

    struct Case {
        const char* typed;
        std::string message; // empty: the host answers
    } cases[] = {
        {"192.168.100.300", T("Enter IP format error.")},
        {"192.168.100.200", format(T("IP address %s not found."), "192.168.100.200")},
        {"192.168.100.254", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(current_screen, window_search);
        k.set_text(window_search, "entry_search", c.typed);
        k.click(window_search, "button_search_ok");
        // The status line stays as the search left it.
        expect_shows(k, window_search, "label_search", format(T("Search %s..."), c.typed));
        if (c.message.empty()) {
            ASSERT_EQ(current_screen, window_password);
            expect_shows(k, window_password, "label_passwd", T("Please enter password"));
        } else {
            ASSERT_EQ(current_screen, window_error_message);
            expect_shows(k, window_error_message, "label_error_message", c.message);
            k.click(window_error_message, "button_dlg_ok");
        }
    }
}

TEST(Translation, ConnectionMessages) {
    // One computer whose connection fails with each status the remote tool
    // knows, and with statuses it does not.
    const std::pair<int, const char*> messages[] = {
        {1, "Can not connect remote computer, try again."},
        {2, "Remote screen format unsupported."},
        {3, "The network connection breaks unexpectedly."},
        {4, "Failed to connect. The network connection or the computer might be down."},
        {5, "Unknown hostname."},
        {6, "Remote program not ready or not working."},
        {7, "Incompatible protocol. Please check the remote-side configuration."},
        {8, "Remote program responding time out."},
        {9, "Password error."},
        {10, "Keyboard setup error."},
        {11, "Mouse setup error."},
        {12, "I/O setup error."},
        {13, "Data error"},
        {14, "The computer is connecting to another Ombrix Gateway, and can't process your "
             "request right now. Please try again later."},
        {15, "Can't not connect remote computer, try again."},
        {20, "Password expire"},
        {21, "Open file error."},
        {22, "Index out of range"},
        {23, "Remote computer not exist."},
        {24, "Hostname not found in remote list."},
        {25, "Rivodev is be locked by another remolist, please try latter."},
        {26, "Hostname can not contain character '."},
        {27, "IP Format error."},
        {28, "No Password."},
        {29, "No Connetion to disconnect."},
        {30, "Can not disconnect since the name is not owner of the connection."},
        {31, "Can't not connect remote computer, try again."},
    };
    auto fail_with = [](const SimBox& box, int status) {
        box.write("/var/lib/remolist/state",
                  "list\tMeeting room PC\t192.168.100.20\t\t" + std::to_string(status) + "\n");
    };
    Translated r;
    fail_with(r.box, 1);
    Kiosk& k = r.start();
    k.click(window_main, "button_remo");
    for (auto [status, msgid] : messages) {
        SCOPED_TRACE(status);
        fail_with(r.box, status);
        ASSERT_EQ(current_screen, window_remo);
        k.click(window_remo, "button_connect");
        ASSERT_EQ(current_screen, window_error_message);
        expect_shows(k, window_error_message, "label_error_message", T(msgid));
        k.click(window_error_message, "button_dlg_ok");
    }
}

TEST(Translation, ConnectionPasswordPrompt) {
    Translated r;
    r.box.write("/var/lib/remolist/state", "list\tDesign studio\t192.168.100.21\tsecret\n");
    Kiosk& k = r.start();
    k.click(window_main, "button_remo");
    k.click(window_remo, "button_connect");
    ASSERT_EQ(current_screen, window_password);
    expect_shows(k, window_password, "label_passwd", T("Please enter password"));
}

TEST(Translation, LocalViewDelayAndDeleteQuestions) {
    Translated r({.demo = true});
    Kiosk& k = r.start();
    k.click(window_main, "button_view");
    ASSERT_EQ(current_screen, window_view_local);

    // The delay choices, each as the entry shows it once chosen.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(k.w(window_view_local, "checkbutton_autoplay")),
                                 TRUE);
    k.pump();
    expect_shows(k, window_view_local, "entry_timedelay", T("3 sec"));
    GtkList* choices = GTK_LIST(GTK_COMBO(k.w(window_view_local, "combo_timedelay"))->list);
    const char* const delays[] = {"3 sec",  "5 sec",  "10 sec", "20 sec",
                                  "30 sec", "60 sec", "120 sec"};
    ASSERT_EQ(g_list_length(choices->children), std::size(delays));
    for (int i = 0; i < int(std::size(delays)); ++i) {
        gtk_list_select_item(choices, i);
        k.pump();
        expect_shows(k, window_view_local, "entry_timedelay", T(delays[i]));
    }

    // The whole store, then one folder: the two questions, and the work
    // note once the answer is OK.
    GtkCTree* tree = local_tree(k);
    GtkCTreeNode* root = gtk_ctree_node_nth(tree, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(node_text(tree, root), "Slides"); // stays untranslated
    select_node(k, root);
    std::string question;
    auto read_question = [&] {
        question = k.text(window_check_message, "label_check_message");
        EXPECT_TRUE(fits(k.w(window_check_message, "label_check_message")));
        EXPECT_TRUE(breaks_well(k.w(window_check_message, "label_check_message")));
    };
    answer(k, window_check_message, "button_check_cancel", read_question);
    k.click(window_view_local, "button_delete");
    EXPECT_EQ(question, T("Are you sure to delete all files?"));

    root = gtk_ctree_node_nth(tree, 0);
    GtkCTreeNode* folder = GTK_CTREE_NODE(GTK_CTREE_ROW(root)->children);
    ASSERT_NE(folder, nullptr);
    const std::string name = node_text(tree, folder);
    select_node(k, folder);
    answer(k, window_check_message, "button_check_ok", read_question);
    k.click(window_view_local, "button_delete");
    EXPECT_EQ(question, format(T("Are you sure to delete %s?"), name.c_str()));
    expect_shows(k, window_check_message, "label_check_message", T("In process..."));
}

TEST(Translation, ConfigurationSave) {
    Translated r;
    Kiosk& k = r.start();
    k.click(window_main, "button_config");
    k.set_text(window_password, "entry_password", "ombrix");
    k.click(window_password, "button_password_ok");
    ASSERT_EQ(current_screen, config_screen);
    EXPECT_EQ(title(config_screen), T("config"));
    expect_shows(k, config_screen, "label_version", "2.0-117-en");

    // A wrong address first: refused before the question is asked.
    k.set_text(config_screen, "entry_ip", "192.168.100.300");
    k.click(config_screen, "button_config_ok");
    ASSERT_EQ(current_screen, window_error_message);
    expect_shows(k, window_error_message, "label_error_message", T("Enter IP format error."));
    k.click(window_error_message, "button_dlg_ok");
    ASSERT_EQ(current_screen, config_screen);

    k.set_text(config_screen, "entry_ip", "192.168.100.2");
    answer(k, window_check_message, "button_check_ok", [&] {
        expect_shows(k, window_check_message, "label_check_message",
                     T("Are you sure to save change?"));
        answer(k, window_info_message, "button_dlg_ok", [&] {
            expect_shows(k, window_check_message, "label_check_message", T("In process..."));
            expect_shows(k, window_info_message, "label_info_message", T("System reboot now."));
        });
    });
    k.click(config_screen, "button_config_ok");
    EXPECT_NE(r.box.read("/var/log/calls").find("reboot"), std::string::npos);
}

TEST(Translation, FailedSave) {
    Translated r;
    // The name server file cannot be replaced: the save stops with its error.
    r.box.remove("/etc/resolv.conf");
    ASSERT_EQ(mkdir(r.box.path("/etc/resolv.conf").c_str(), 0755), 0);
    Kiosk& k = r.start();
    k.click(window_main, "button_config");
    k.set_text(window_password, "entry_password", "ombrix");
    k.click(window_password, "button_password_ok");
    ASSERT_EQ(current_screen, config_screen);
    k.answer_confirmation(true);
    k.click(config_screen, "button_config_ok");
    ASSERT_EQ(current_screen, window_error_message);
    expect_shows(k, window_error_message, "label_error_message", T("The settings were not saved."));
}

TEST(Translation, SmallConfigurationScreen) {
    Translated r({.eth1 = false});
    Kiosk& k = r.start();
    EXPECT_EQ(title(config_screen), T("config_100"));
    k.click(window_main, "button_config");
    k.set_text(window_password, "entry_password", "ombrix");
    k.click(window_password, "button_password_ok");
    ASSERT_EQ(current_screen, config_screen);
    expect_shows(k, config_screen, "label_version", "2.0-117-en");
    EXPECT_EQ(k.text(window_main, "label_wlan"), "");
}
