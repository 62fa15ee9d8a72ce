// Per-item texts: hero and board descriptions, mystery-box reward names and notes.
// Order in every language list: EN, RU, FR, DE, ES, PT, AR, JP, KR, CN, VN.
#include <string>

#include "i18n/AllLanguages.h"

namespace glacier {
namespace {

using Names = std::array<const char*, kLanguageCount>;

// Line captions of a hero card, per language.
struct HeroCaptions {
    // The captions carry their own colon and blank, because HeroText joins them straight to the
    // value. French has a blank before the colon, and Japanese and Chinese use a full-width colon
    // with none after it, so the joining code must not add spacing.
    const char* name;
    const char* height;
    const char* weight;
    const char* hobbies;
    // Age is the one value with text on both sides. Only Arabic fills ageBefore; the other
    // languages leave it empty and let ageAfter carry the meaning, as in "13 years old".
    const char* ageBefore;
    const char* ageAfter;
    const char* cm;
    const char* kg;
};

// One row per language, in the same order as the Names lists, since HeroText reads both with one
// index. A row with too few strings still compiles but leaves null pointers in its last fields,
// and building a std::string from null is undefined behaviour.
constexpr std::array<HeroCaptions, kLanguageCount> kHeroCaptions = {{
    {"Name: ", "Height: ", "Weight: ", "Hobbies: ", "", " years old", " cm", " kg"},
    {"Имя: ", "Рост: ", "Вес: ", "Хобби: ", "", " лет", " см", " кг"},
    {"Nom : ", "Taille : ", "Poids : ", "Loisirs : ", "", " ans", " cm", " kg"},
    {"Name: ", "Größe: ", "Gewicht: ", "Hobbys: ", "", " Jahre alt", " cm", " kg"},
    {"Nombre: ", "Altura: ", "Peso: ", "Aficiones: ", "", " años", " cm", " kg"},
    {"Nome: ", "Altura: ", "Peso: ", "Passatempos: ", "", " anos", " cm", " kg"},
    {"الاسم: ", "الطول: ", "الوزن: ", "الهوايات: ", "العمر: ", " عامًا", " سم", " كغ"},
    {"名前：", "身長：", "体重：", "趣味：", "", "歳", " cm", " kg"},
    {"이름: ", "키: ", "몸무게: ", "취미: ", "", "세", " cm", " kg"},
    {"名字：", "身高：", "体重：", "爱好：", "", "岁", " 厘米", " 公斤"},
    {"Tên: ", "Chiều cao: ", "Cân nặng: ", "Sở thích: ", "", " tuổi", " cm", " kg"},
}};

struct HeroCard {
    Names name;
    // Printed on its own line with no caption from HeroCaptions, so the text must make sense
    // alone: English has just "Japanese", French "Origine : Japon".
    Names origin;
    int age;  // 0: the card has no age line
    int heightCm;
    int weightKg;
    Names hobby;
};

// Name, origin, age, height, weight and hobbies, one line each.
LangText HeroText(const HeroCard& hero) {
    // For the fourth hero the English slot becomes "Name: Akio", "Japanese", "13 years old",
    // "Height: 140 cm", "Weight: 38 kg" and "Hobbies: Skateboarding", parted by line breaks.
    LangText out;
    for (size_t i = 0; i < out.size(); ++i) {
        const HeroCaptions& c = kHeroCaptions[i];
        // The caption becomes a std::string first because two const char pointers cannot be added;
        // after that, + appends to a string.
        std::string s = std::string(c.name) + hero.name[i] + "\n" + hero.origin[i] + "\n";
        // An age of zero drops the line together with its line break, so no empty line is left:
        // the fifth hero has 0 and gets five lines instead of six.
        if (hero.age > 0) s += std::string(c.ageBefore) + std::to_string(hero.age) + c.ageAfter + "\n";
        s += std::string(c.height) + std::to_string(hero.heightCm) + c.cm + "\n";
        s += std::string(c.weight) + std::to_string(hero.weightKg) + c.kg + "\n";
        // The last line has no line break after it, so the card does not end in an empty line.
        s += std::string(c.hobbies) + hero.hobby[i];
        out[i] = std::move(s);
    }
    return out;
}

// Line captions of a board card, per language, and the decimal mark of its weight.
struct BoardCaptions {
    const char* length;
    const char* width;
    const char* weight;
    // The mark between whole kilograms and tenths. English, Arabic, Japanese, Korean and Chinese
    // have a point here, the other languages a comma.
    const char* decimal;
    const char* cm;
    const char* kg;
};

// Kept apart from kHeroCaptions, so a new language needs a row in both tables, at the same index
// and with all the fields filled.
constexpr std::array<BoardCaptions, kLanguageCount> kBoardCaptions = {{
    {"Length: ", "Width: ", "Weight: ", ".", " cm", " kg"},
    {"Длина: ", "Ширина: ", "Вес: ", ",", " см", " кг"},
    {"Longueur : ", "Largeur : ", "Poids : ", ",", " cm", " kg"},
    {"Länge: ", "Breite: ", "Gewicht: ", ",", " cm", " kg"},
    {"Largo: ", "Ancho: ", "Peso: ", ",", " cm", " kg"},
    {"Comprimento: ", "Largura: ", "Peso: ", ",", " cm", " kg"},
    {"الطول: ", "العرض: ", "الوزن: ", ".", " سم", " كغ"},
    {"長さ：", "幅：", "重さ：", ".", " cm", " kg"},
    {"길이: ", "폭: ", "무게: ", ".", " cm", " kg"},
    {"长度：", "宽度：", "重量：", ".", " 厘米", " 公斤"},
    {"Chiều dài: ", "Chiều rộng: ", "Cân nặng: ", ",", " cm", " kg"},
}};

struct BoardCard {
    Names name;
    int lengthCm;
    int widthCm;
    // Tenths of a kilogram keep the weight an integer, so it prints without floating-point
    // rounding: 18 stands for 1.8 kg. It must not be negative, since -5 would split into 0 and -5
    // and print as "0.-5".
    int weightTenthsKg;
};

// The board's name, then its length, width and weight, one line each.
LangText BoardText(const BoardCard& board) {
    // For the first board, with 75, 24 and 20, the English slot gets the name and then "Length: 75
    // cm", "Width: 24 cm" and "Weight: 2.0 kg".
    LangText out;
    for (size_t i = 0; i < out.size(); ++i) {
        const BoardCaptions& c = kBoardCaptions[i];
        std::string s = std::string(board.name[i]) + "\n";
        s += std::string(c.length) + std::to_string(board.lengthCm) + c.cm + "\n";
        s += std::string(c.width) + std::to_string(board.widthCm) + c.cm + "\n";
        // Division gives the whole kilograms and the remainder the one decimal digit: 35 becomes 3
        // and 5, printed "3.5 kg" in English and "3,5 kg" in German. A round weight keeps its
        // zero.
        s += std::string(c.weight) + std::to_string(board.weightTenthsKg / 10) + c.decimal +
             std::to_string(board.weightTenthsKg % 10) + c.kg;
        out[i] = std::move(s);
    }
    return out;
}

// A brand name kept in Latin letters, spelled out in Arabic script for the Arabic font.
constexpr Names Brand(const char* latin, const char* arabic) {
    // The Arabic slot is the seventh, placed by hand, and has to move if the language order
    // changes. Only pointers are copied, so both arguments must outlive the card, as string
    // literals do.
    return {latin, latin, latin, latin, latin, latin, arabic, latin, latin, latin, latin};
}

// The row order becomes the order of heroInfoHero, so a row inserted in the middle shifts the
// index of those after it. The three bare numbers are age, height in centimetres and weight in
// kilograms; swapping two of them still compiles. A name list that is too short leaves a null
// pointer for HeroText.
const HeroCard kHeroes[] = {
    {{"Max", "Макс", "Max", "Max", "Max", "Max", "ماكس", "マックス", "맥스", "马克斯", "Max"},
     {"Europian", "Родом из Европы", "Origine : Europe", "Herkunft: Europa", "Origen: Europa", "Origem: Europa",
      "الأصل: أوروبا", "出身：ヨーロッパ", "출신: 유럽", "来自欧洲", "Đến từ châu Âu"},
     14, 145, 45,
     {"Parkour", "Паркур", "Parkour", "Parkour", "Parkour", "Parkour", "الباركور", "パルクール", "파쿠르", "跑酷",
      "Parkour"}},
    {{"Hayabusha", "Хаябуша", "Hayabusha", "Hayabusha", "Hayabusha", "Hayabusha", "هايابوشا", "ハヤブシャ",
      "하야부샤", "哈亚布沙", "Hayabusha"},
     {"Asian", "Родом из Азии", "Origine : Asie", "Herkunft: Asien", "Origen: Asia", "Origem: Ásia",
      "الأصل: آسيا", "出身：アジア", "출신: 아시아", "来自亚洲", "Đến từ châu Á"},
     16, 160, 50,
     {"Martial arts", "Боевые искусства", "Arts martiaux", "Kampfsport", "Artes marciales", "Artes marciais",
      "الفنون القتالية", "武術", "무술", "武术", "Võ thuật"}},
    {{"Tadita", "Тадита", "Tadita", "Tadita", "Tadita", "Tadita", "تاديتا", "タディタ", "타디타", "塔迪塔", "Tadita"},
     {"North American", "Родом из Северной Америки", "Origine : Amérique du Nord", "Herkunft: Nordamerika",
      "Origen: Norteamérica", "Origem: América do Norte", "الأصل: أمريكا الشمالية", "出身：北アメリカ",
      "출신: 북아메리카", "来自北美洲", "Đến từ Bắc Mỹ"},
     15, 150, 42,
     {"Archery", "Стрельба из лука", "Tir à l'arc", "Bogenschießen", "Tiro con arco", "Arco e flecha",
      "الرماية بالقوس", "アーチェリー", "양궁", "射箭", "Bắn cung"}},
    {{"Akio", "Акио", "Akio", "Akio", "Akio", "Akio", "أكيو", "アキオ", "아키오", "明夫", "Akio"},
     {"Japanese", "Родом из Японии", "Origine : Japon", "Herkunft: Japan", "Origen: Japón", "Origem: Japão",
      "الأصل: اليابان", "出身：日本", "출신: 일본", "来自日本", "Đến từ Nhật Bản"},
     13, 140, 38,
     {"Skateboarding", "Скейтбординг", "Planche à roulettes", "Skateboarden", "Monopatín", "Andar de skate",
      "التزلج على اللوح", "スケートボード", "스케이트보드", "滑板", "Trượt ván"}},
    {{"Runubis", "Рунубис", "Runubis", "Runubis", "Runubis", "Runubis", "رونوبيس", "ルヌビス", "루누비스",
      "鲁努比斯", "Runubis"},
     {"Origin Egypt", "Родом из Египта", "Origine : Égypte", "Herkunft: Ägypten", "Origen: Egipto",
      "Origem: Egito", "الأصل: مصر", "出身：エジプト", "출신: 이집트", "来自埃及", "Đến từ Ai Cập"},
     0, 180, 70,
     {"Guarding tombs", "Охрана гробниц", "Garder les tombeaux", "Gräber bewachen", "Vigilar tumbas",
      "Guardar tumbas", "حراسة المقابر", "墓守り", "무덤 지키기", "守护陵墓", "Canh giữ lăng mộ"}},
    {{"Rock Star", "Рок-звезда", "Rock Star", "Rock Star", "Rock Star", "Rock Star", "نجم الروك",
      "ロックスター", "록스타", "摇滚明星", "Rock Star"},
     {"American", "Родом из США", "Origine : États-Unis", "Herkunft: USA", "Origen: Estados Unidos",
      "Origem: Estados Unidos", "الأصل: الولايات المتحدة", "出身：アメリカ", "출신: 미국", "来自美国",
      "Đến từ Mỹ"},
     0, 175, 68,
     {"Electric guitar", "Электрогитара", "Guitare électrique", "E-Gitarre", "Guitarra eléctrica",
      "Guitarra elétrica", "الغيتار الكهربائي", "エレキギター", "일렉트릭 기타", "电吉他", "Ghi-ta điện"}},
    {{"Kiki", "Кики", "Kiki", "Kiki", "Kiki", "Kiki", "كيكي", "キキ", "키키", "琪琪", "Kiki"},
     {"African", "Родом из Африки", "Origine : Afrique", "Herkunft: Afrika", "Origen: África", "Origem: África",
      "الأصل: أفريقيا", "出身：アフリカ", "출신: 아프리카", "来自非洲", "Đến từ châu Phi"},
     0, 120, 30,
     {"Climbing trees", "Лазать по деревьям", "Grimper aux arbres", "Auf Bäume klettern", "Trepar a los árboles",
      "Subir em árvores", "تسلق الأشجار", "木登り", "나무 타기", "爬树", "Leo cây"}},
};

// The numbers are length and width in centimetres, then weight in tenths of a kilogram: 100, 32,
// 35 means 100 cm by 32 cm and 3.5 kg. Brand fits only names that stay Latin outside Arabic; the
// others are written out in full. The row order carries over to heroInfoHoverboard.
const BoardCard kBoards[] = {
    {Brand("Tourister 2000", "توريستر 2000"), 75, 24, 20},
    {Brand("Outspace SL", "أوتسبيس إس إل"), 80, 25, 22},
    {Brand("Splitex G Force", "سبليتكس جي فورس"), 82, 26, 24},
    {Brand("Speedster", "سبيدستر"), 78, 23, 18},
    {Brand("Impedus Magnus", "إمبيدوس ماغنوس"), 90, 28, 30},
    {{"Hunny Bunny", "Ханни Банни", "Hunny Bunny", "Hunny Bunny", "Hunny Bunny", "Hunny Bunny", "هني باني",
      "ハニーバニー", "허니 버니", "甜心兔兔", "Hunny Bunny"},
     70, 24, 16},
    {{"Rock Guitar", "Рок-гитара", "Guitare rock", "Rockgitarre", "Guitarra rock", "Guitarra de rock",
      "غيتار الروك", "ロックギター", "록 기타", "摇滚吉他", "Ghi-ta rock"},
     95, 30, 32},
    {{"Gold Wings of Horus", "Золотые крылья Гора", "Ailes d'or d'Horus", "Goldene Flügel des Horus",
      "Alas doradas de Horus", "Asas douradas de Hórus", "أجنحة حورس الذهبية", "ホルスの黄金の翼",
      "호루스의 황금 날개", "荷鲁斯金翼", "Cánh vàng của Horus"},
     100, 32, 35},
    {Brand("Kareta", "كاريتا"), 85, 26, 25},
    {Brand("Turbo GX Sport", "توربو جي إكس سبورت"), 88, 27, 26},
};

std::vector<LangText> BuildHeroes() {
    // Joins the cards once and keeps the table's order, so element 0 belongs to the first row of
    // kHeroes.
    std::vector<LangText> out;
    for (const HeroCard& hero : kHeroes) out.push_back(HeroText(hero));
    return out;
}

std::vector<LangText> BuildBoards() {
    std::vector<LangText> out;
    for (const BoardCard& board : kBoards) out.push_back(BoardText(board));
    return out;
}

}  // namespace

// Both vectors are filled by dynamic initialisation. The tables they read are constant data in
// this source file and are ready by then, but a static object in another source file may be
// initialised sooner and must not read these vectors while it is constructed.
const std::vector<LangText> AllLanguages::heroInfoHero = BuildHeroes();
const std::vector<LangText> AllLanguages::heroInfoHoverboard = BuildBoards();

// Reward rows in the order of the reward kinds: coins, keys, hoverboards, head starts, score boosters.
// A name follows "<amount>x " on the mystery-box screen, so the goods reuse the shop's names.
const std::vector<LangText> AllLanguages::otherNameItemBonus = {
    {"COIN PACKAGE", "НАБОР МОНЕТ", "LOT DE PIÈCES", "MÜNZPAKET", "PAQUETE DE MONEDAS", "PACOTE DE MOEDAS",
     "حزمة عملات", "コインパック", "코인 꾸러미", "金币礼包", "GÓI XU"},
    {"KEY PACKAGE", "НАБОР КЛЮЧЕЙ", "LOT DE CLÉS", "SCHLÜSSELPAKET", "PAQUETE DE LLAVES", "PACOTE DE CHAVES",
     "حزمة مفاتيح", "キーパック", "열쇠 꾸러미", "钥匙礼包", "GÓI CHÌA KHÓA"},
    {"HOVERBOARD", "ХОВЕРБОРД", "PLANCHE VOLANTE", "SCHWEBEBRETT", "TABLA VOLADORA", "PRANCHA VOADORA",
     "لوح طائر", "ホバーボード", "호버보드", "悬浮滑板", "VÁN TRƯỢT BAY"},
    {"HEADSTART", "ФОРА", "DÉPART ÉCLAIR", "BLITZSTART", "SALIDA RÁPIDA", "LARGADA RÁPIDA",
     "انطلاقة سريعة", "ヘッドスタート", "헤드스타트", "快速起跑", "KHỞI ĐẦU NHANH"},
    {"SCOREBOOSTER", "БУСТЕР ОЧКОВ", "BOOST DE SCORE", "PUNKTEBOOSTER", "POTENCIADOR DE PUNTOS", "TURBO DE PONTOS",
     "معزز النقاط", "スコアブースター", "점수 부스터", "分数加成", "TĂNG ĐIỂM"},
};

// Row n explains the reward named in row n of otherNameItemBonus. Only the order ties them, so a
// new reward kind needs a row at the same place in both. The head-start note names the hoverbike
// with the same words as shopHoverbike, so renaming it there means changing it here too.
const std::vector<LangText> AllLanguages::otherInfoItemBonus = {
    {"You can use it to shop for items and upgrades.",
     "Трать монеты на предметы и улучшения в магазине.",
     "Dépense-les en objets et en améliorations.",
     "Gib sie für Artikel und Verbesserungen aus.",
     "Gástalas en objetos y mejoras.",
     "Use para comprar itens e melhorias.",
     "استخدمها لشراء العناصر والترقيات.",
     "アイテムやアップグレードの購入に使えます。",
     "아이템과 업그레이드를 구매할 수 있습니다.",
     "可用于购买道具和升级。",
     "Dùng để mua vật phẩm và nâng cấp."},
    {"Helps you revive when you crash.",
     "Помогает продолжить забег после столкновения.",
     "Permet de repartir après un accident.",
     "Hilft dir, nach einem Unfall weiterzulaufen.",
     "Te ayuda a revivir cuando chocas.",
     "Ajuda você a reviver quando bate.",
     "يساعدك على العودة إلى الجولة عند الاصطدام.",
     "クラッシュした時に復活できます。",
     "충돌했을 때 부활할 수 있습니다.",
     "撞上障碍时可以用来复活。",
     "Giúp bạn hồi sinh khi va chạm."},
    {"Double-click to use when you are running.",
     "Нажми дважды во время забега, чтобы использовать.",
     "Touche deux fois pendant la course pour l'utiliser.",
     "Im Lauf doppelt tippen zum Benutzen.",
     "Toca dos veces durante la carrera para usarla.",
     "Toque duas vezes durante a corrida para usar.",
     "اضغط مرتين أثناء الجولة لاستخدامه.",
     "ラン中にダブルタップで使用。",
     "달리는 중에 두 번 탭해서 사용하세요.",
     "奔跑中双击即可使用。",
     "Chạm hai lần khi đang chạy để dùng."},
    {"Lets you use HOVERBIKE at any time.",
     "Позволяет в любой момент сесть на ХОВЕРБАЙК.",
     "Permet d'utiliser la MOTO VOLANTE à tout moment.",
     "Damit kannst du jederzeit das SCHWEBEMOTORRAD nutzen.",
     "Te permite usar la MOTO VOLADORA en cualquier momento.",
     "Permite usar a MOTO VOADORA a qualquer momento.",
     "يتيح لك استخدام الدراجة الطائرة في أي وقت.",
     "いつでもホバーバイクに乗れます。",
     "언제든지 호버바이크를 사용할 수 있습니다.",
     "随时可以使用悬浮摩托。",
     "Cho phép dùng XE MÁY BAY bất cứ lúc nào."},
    {"Boost your score on the go.",
     "Увеличивает очки прямо на бегу.",
     "Booste ton score en pleine course.",
     "Steigert deine Punkte mitten im Lauf.",
     "Aumenta tu puntuación sobre la marcha.",
     "Aumente sua pontuação em plena corrida.",
     "عزّز نتيجتك أثناء الركض.",
     "走りながらスコアをアップ。",
     "달리면서 점수를 올리세요.",
     "奔跑中提升得分。",
     "Tăng điểm ngay khi đang chạy."},
};

}  // namespace glacier
