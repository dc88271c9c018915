#pragma once
// Shared pieces of the text tests: one text system per test program (fonts take a while to
// open) and realistic strings in each of the game's fifteen interface languages.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/text/TextSystem.h"

namespace engine::text::testing {

struct LanguageSample {
    const char* language;
    // A line of dialog, long enough to wrap in a dialog box.
    const char* dialog;
    // Main-menu entries, with a separator dot that most script fonts lack.
    const char* menu;
};

// Parameterised cases print as a short name, which CTest uses in place of the case's index, so
// test names read well and stay the same from run to run.
inline void PrintTo(const LanguageSample& sample, std::ostream* out) {
    *out << sample.language;
}

inline const std::array<LanguageSample, 15>& Samples() {
    static const std::array<LanguageSample, 15> samples = {{
        {"en", "The door is locked. I need to find the key before it finds me.",
         "New game · Settings · Quit"},
        {"ru", "Дверь заперта. Нужно найти ключ, пока оно не нашло меня.",
         "Новая игра · Настройки · Выход"},
        {"ar", "الباب مقفل. يجب أن أجد المفتاح قبل أن يجدني.", "لعبة جديدة · الإعدادات · خروج"},
        {"zh-CN", "门锁上了。我必须在它找到我之前找到钥匙。", "新游戏 · 设置 · 退出"},
        {"fr", "La porte est verrouillée. Je dois trouver la clé avant qu'il ne me trouve.",
         "Nouvelle partie · Paramètres · Quitter"},
        {"de", "Die Tür ist verschlossen. Ich muss den Schlüssel finden, bevor es mich findet.",
         "Neues Spiel · Einstellungen · Beenden"},
        {"el", "Η πόρτα είναι κλειδωμένη. Πρέπει να βρω το κλειδί πριν με βρει.",
         "Νέο παιχνίδι · Ρυθμίσεις · Έξοδος"},
        {"id", "Pintunya terkunci. Aku harus menemukan kuncinya sebelum ia menemukanku.",
         "Permainan baru · Pengaturan · Keluar"},
        {"ja", "ドアには鍵がかかっている。見つかる前に鍵を探さなければ。",
         "ニューゲーム · 設定 · 終了"},
        {"ko", "문이 잠겨 있다. 그것이 나를 찾기 전에 열쇠를 찾아야 한다.",
         "새 게임 · 설정 · 종료"},
        {"pl", "Drzwi są zamknięte. Muszę znaleźć klucz, zanim to mnie znajdzie.",
         "Nowa gra · Ustawienia · Wyjście"},
        {"pt", "A porta está trancada. Preciso encontrar a chave antes que ele me encontre.",
         "Novo jogo · Configurações · Sair"},
        {"es-ES",
         "La puerta está cerrada con llave. Tengo que encontrar la llave antes de que me "
         "encuentre.",
         "Nueva partida · Ajustes · Salir"},
        {"th", "ประตูถูกล็อค ฉันต้องหากุญแจให้เจอก่อนที่มันจะเจอฉัน", "เกมใหม่ · การตั้งค่า · ออก"},
        {"tr", "Kapı kilitli. O beni bulmadan önce anahtarı bulmalıyım.",
         "Yeni oyun · Ayarlar · Çıkış"},
    }};
    return samples;
}

// The game's dialog label: 41 px, default spacing.
inline TextStyle DialogStyle(std::string_view language) {
    TextStyle style;
    style.size = 41.0f;
    style.language = std::string(language);
    return style;
}

inline std::string_view Shown(std::string_view text, const TextLine& line) {
    return text.substr(line.start, line.end - line.start);
}

// Fonts and ICU data take tens of milliseconds to open: one system serves a whole suite.
class TextTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { system_ = std::make_unique<TextSystem>(); }
    static void TearDownTestSuite() { system_.reset(); }
    static TextSystem& System() { return *system_; }

  private:
    static inline std::unique_ptr<TextSystem> system_;
};

}  // namespace engine::text::testing
