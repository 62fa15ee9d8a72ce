// Texts of the heroes and boards page, the leaderboards, the shop, the high-score
// and mystery-box pages, and the reminder notification.
// Order in every list: EN, RU, FR, DE, ES, PT, AR, JP, KR, CN, VN.
#include "i18n/AllLanguages.h"
#include "i18n/TextsInternal.h"

namespace glacier {

// ---- Heroes and boards ----

const LangText AllLanguages::heroCharacters = {
    "CHARACTERS", "ПЕРСОНАЖИ", "PERSONNAGES", "FIGUREN", "PERSONAJES", "PERSONAGENS",
    "الشخصيات", "キャラクター", "캐릭터", "角色", "NHÂN VẬT",
};

// The plural for boards, in a short form in French, Spanish and Portuguese: "PLANCHES" here,
// "PLANCHE VOLANTE" in shopHoverboard. Japanese, Korean, Chinese and Vietnamese use the same word
// for both.
const LangText AllLanguages::heroHoverboard = {
    "HOVERBOARDS", "ХОВЕРБОРДЫ", "PLANCHES", "SCHWEBEBRETTER", "TABLAS", "PRANCHAS",
    "الألواح الطائرة", "ホバーボード", "호버보드", "悬浮滑板", "VÁN TRƯỢT BAY",
};

// The shop rows have their own text for this refusal, shopNotEnough, so a new wording has to be
// entered in both.
const LangText AllLanguages::heroNotEnough = {
    "Not enough coins", "Недостаточно монет", "Pas assez de pièces", "Nicht genug Münzen",
    "Monedas insuficientes", "Moedas insuficientes", "لا توجد عملات كافية", "コインが足りません",
    "코인이 부족합니다", "金币不足", "Không đủ xu",
};

// Price-button captions for an owned hero or board.
const LangText AllLanguages::heroSelected = {
    "SELECTED", "ВЫБРАН", "ÉQUIPÉ", "AUSGEWÄHLT", "EN USO", "EM USO", "قيد الاستخدام", "使用中", "사용 중",
    "使用中", "ĐANG DÙNG",
};

// Stands beside heroSelected as the other caption. The Russian masculine forms of the two agree
// with both "герой" and "ховерборд", so one text serves heroes and boards.
const LangText AllLanguages::heroUnlocked = {
    "UNLOCKED", "ОТКРЫТ", "DÉBLOQUÉ", "FREIGESCHALTET", "DESBLOQUEADO", "DESBLOQUEADO",
    "مفتوح", "解放済み", "잠금 해제됨", "已解锁", "ĐÃ MỞ KHÓA",
};

// ---- Leaderboards ----

const LangText AllLanguages::topScore = {
    "SCORE", "СЧЁТ", "POINTS", "PUNKTE", "PUNTOS", "PONTOS", "النتيجة", "スコア", "점수", "得分", "ĐIỂM",
};

const LangText AllLanguages::topNoName = {
    "No name", "Без имени", "Aucun nom", "Kein name", "Sin nombre", "Nenhum nome",
    "لا يوجد اسم", "名前なし", "이름 없음", "没有名字", "Vô danh",
};

// An offer to act, not a state, in languages such as Russian, French and German, whose entries are
// verbs. It doubles coins, while shop2xMultiplier concerns the score.
const LangText AllLanguages::topDoubleCoin = {
    "DOUBLE COINS", "УДВОИТЬ МОНЕТЫ", "DOUBLER LES PIÈCES", "MÜNZEN VERDOPPELN", "DUPLICAR MONEDAS",
    "DOBRAR MOEDAS", "مضاعفة العملات", "コイン2倍", "코인 2배", "金币翻倍", "NHÂN ĐÔI XU",
};

const LangText AllLanguages::topLoading = {
    "Loading", "Загрузка", "Chargement", "Geladen", "Cargando", "Carregando",
    "جار التحميل", "積載", "로드 중", "载入中", "Đang tải",
};

// Friends, country, world and multiplayer name the four ranking groups, written in capitals where
// the script has them.
const LangText AllLanguages::topTopFriend = {
    "FRIENDS", "ДРУЗЬЯ", "AMIS", "FREUNDE", "AMIGOS", "AMIGOS", "الأصدقاء", "フレンド", "친구", "好友", "BẠN BÈ",
};

// Japanese has 国内, "within the country", which suits a ranking better than the bare 国 of
// menuCountry.
const LangText AllLanguages::topTopCountry = {
    "COUNTRY", "СТРАНА", "PAYS", "LAND", "PAÍS", "PAÍS", "البلد", "国内", "국가", "国家", "QUỐC GIA",
};

// Japanese and Chinese share the same two characters here, so the equal entries are no mix-up of
// slots.
const LangText AllLanguages::topTopWorld = {
    "WORLD", "МИР", "MONDE", "WELT", "MUNDO", "MUNDO", "العالم", "世界", "세계", "世界", "THẾ GIỚI",
};

const LangText AllLanguages::topTopMultiplayer = {
    "MULTIPLAYER", "МУЛЬТИПЛЕЕР", "MULTIJOUEUR", "MEHRSPIELER", "MULTIJUGADOR", "MULTIJOGADOR",
    "متعدد اللاعبين", "マルチプレイ", "멀티플레이", "多人对战", "NHIỀU NGƯỜI CHƠI",
};

// The text names no service; only the member's name does. The caption would therefore still fit
// another way of logging in.
const LangText AllLanguages::topLoginFacebook = {
    "LOG IN", "ВОЙТИ", "CONNEXION", "ANMELDEN", "INICIAR SESIÓN", "ENTRAR",
    "تسجيل الدخول", "ログイン", "로그인", "登录", "ĐĂNG NHẬP",
};

// The login note is topNoteGetStart, the coin amount and topNoteGetEnd.
const LangText AllLanguages::topNoteGetStart = {
    "Log in and get", "Войди и получи", "Connecte-toi et gagne", "Melde dich an und erhalte",
    "¡Inicia sesión y gana", "Entre e ganhe", "سجّل الدخول واحصل على", "ログインで",
    "로그인하고", "登录即可获得", "Đăng nhập để nhận",
};

// With 500 coins the English note reads "Log in and get 500 coins!". Neither half has a blank
// beside the number, so the spacing must come from the code that joins them. Spanish opens "¡" in
// the first half and closes it here. Russian "монет" agrees with amounts such as 500; an amount
// ending in 2, such as 502, would call for "монеты".
const LangText AllLanguages::topNoteGetEnd = {
    "coins!", "монет!", "pièces !", "Münzen!", "monedas!", "moedas!", "عملة!", "コインをゲット！",
    "코인을 받으세요!", "金币！", "xu!",
};

// ---- Shop ----

const LangText AllLanguages::shopButtonBuy = {
    "BUY", "КУПИТЬ", "ACHETER", "KAUFEN", "COMPRAR", "COMPRAR", "شراء", "購入", "구매", "购买", "MUA",
};

// Russian, French, German, Spanish and Portuguese drop the verb and say just "items"; the other
// languages keep "buy".
const LangText AllLanguages::shopBuyItem = {
    "BUY ITEMS", "ПРЕДМЕТЫ", "OBJETS", "ARTIKEL", "OBJETOS", "ITENS",
    "شراء العناصر", "アイテム購入", "아이템 구매", "购买道具", "MUA VẬT PHẨM",
};

const LangText AllLanguages::shopUpgrades = {
    "UPGRADES", "УЛУЧШЕНИЯ", "AMÉLIORATIONS", "VERBESSERUNGEN", "MEJORAS", "MELHORIAS",
    "الترقيات", "アップグレード", "업그레이드", "升级", "NÂNG CẤP",
};

// The Russian plural adjective has no noun of its own and leans on "ПРЕДМЕТЫ" in shopBuyItem.
const LangText AllLanguages::shopSingleUse = {
    "SINGLE USE", "РАЗОВЫЕ", "USAGE UNIQUE", "EINMALIG", "UN SOLO USO", "USO ÚNICO",
    "للاستخدام مرة واحدة", "使い切り", "일회용", "一次性道具", "DÙNG MỘT LẦN",
};

// Followed by a blank and the count owned.
const LangText AllLanguages::shopTotal = {
    "Total:", "Всего:", "En stock :", "Gesamt:", "Tienes:", "Você tem:", "المجموع:", "所持数：", "보유:",
    "拥有：", "Hiện có:",
};

// All the languages but English speak of opening, not using, so the note fits only goods that are
// opened, such as the chest box.
const LangText AllLanguages::shopUseRight = {
    "Use right after purchase", "Открывается сразу после покупки", "S'ouvre dès l'achat",
    "Wird sofort nach dem Kauf geöffnet", "Se abre justo después de comprar", "Abre logo após a compra",
    "يُفتح فور الشراء", "購入後すぐに開封", "구매 즉시 열림", "购买后立即打开", "Mở ngay sau khi mua",
};

// The same words stand as a copy in the third row of otherNameItemBonus. The two are not linked in
// code, so renaming the hoverboard means editing both.
const LangText AllLanguages::shopHoverboard = {
    "HOVERBOARD", "ХОВЕРБОРД", "PLANCHE VOLANTE", "SCHWEBEBRETT", "TABLA VOLADORA", "PRANCHA VOADORA",
    "لوح طائر", "ホバーボード", "호버보드", "悬浮滑板", "VÁN TRƯỢT BAY",
};

// Japanese and Chinese write this alike. The grammatical gender of the name matters to
// shopDetailChestbox, which refers to it with a pronoun.
const LangText AllLanguages::shopChestBox = {
    "CHEST BOX", "СУНДУК", "COFFRE", "TRUHE", "COFRE", "BAÚ", "صندوق الكنز", "宝箱", "보물 상자", "宝箱",
    "RƯƠNG BÁU",
};

// Copied into the fourth row of otherNameItemBonus, which has to follow a new name.
const LangText AllLanguages::shopHeadStart = {
    "HEADSTART", "ФОРА", "DÉPART ÉCLAIR", "BLITZSTART", "SALIDA RÁPIDA", "LARGADA RÁPIDA",
    "انطلاقة سريعة", "ヘッドスタート", "헤드스타트", "快速起跑", "KHỞI ĐẦU NHANH",
};

// Copied into the fifth row of otherNameItemBonus, which has to follow a new name.
const LangText AllLanguages::shopScoreBooster = {
    "SCOREBOOSTER", "БУСТЕР ОЧКОВ", "BOOST DE SCORE", "PUNKTEBOOSTER", "POTENCIADOR DE PUNTOS", "TURBO DE PONTOS",
    "معزز النقاط", "スコアブースター", "점수 부스터", "分数加成", "TĂNG ĐIỂM",
};

// Put after shopDetailUpgrades, this name would give "Increase time to use JETPACK". Most entries
// of that text end in a colon, so a name can follow in its basic form; English, Arabic and
// Vietnamese run straight on into it.
const LangText AllLanguages::shopJetpack = {
    "JETPACK", "ДЖЕТПАК", "RÉACTEUR DORSAL", "RAKETENRUCKSACK", "PROPULSOR", "MOCHILA A JATO",
    "حقيبة نفاثة", "ジェットパック", "제트팩", "喷气背包", "BALO PHẢN LỰC",
};

const LangText AllLanguages::shopSneaker = {
    "SUPER SNEAKER", "СУПЕРКРОССОВКИ", "SUPER BASKETS", "SUPERSCHUHE", "SUPERZAPATILLAS", "SUPERTÊNIS",
    "الحذاء الخارق", "スーパースニーカー", "슈퍼 운동화", "超级跑鞋", "GIÀY SIÊU NHẢY",
};

const LangText AllLanguages::shopCoinMagnet = {
    "COIN MAGNET", "МАГНИТ ДЛЯ МОНЕТ", "AIMANT À PIÈCES", "MÜNZMAGNET", "IMÁN DE MONEDAS", "ÍMÃ DE MOEDAS",
    "مغناطيس العملات", "コインマグネット", "코인 자석", "金币磁铁", "NAM CHÂM HÚT XU",
};

// The factor of two is written into the text, as a digit or as a word for double, so a different
// multiplier would need new texts. Arabic, Japanese, Korean, Chinese and Vietnamese also say that
// it is the score that doubles.
const LangText AllLanguages::shop2xMultiplier = {
    "2X MULTIPLIER", "МНОЖИТЕЛЬ X2", "MULTIPLICATEUR X2", "2X-MULTIPLIKATOR", "MULTIPLICADOR X2",
    "MULTIPLICADOR 2X", "مضاعفة النقاط", "スコア2倍", "점수 2배", "双倍积分", "NHÂN ĐÔI ĐIỂM",
};

// The term recurs inside shopDetailHeadstart and in the head-start row of otherInfoItemBonus,
// where it is part of a sentence and has to be changed by hand.
const LangText AllLanguages::shopHoverbike = {
    "HOVERBIKE", "ХОВЕРБАЙК", "MOTO VOLANTE", "SCHWEBEMOTORRAD", "MOTO VOLADORA", "MOTO VOADORA",
    "الدراجة الطائرة", "ホバーバイク", "호버바이크", "悬浮摩托", "XE MÁY BAY",
};

// An upgrade note is this text, a blank and the power-up's name.
const LangText AllLanguages::shopDetailUpgrades = {
    "Increase time to use", "Дольше действует:", "Plus de durée :", "Längere Wirkdauer:",
    "Más tiempo de uso:", "Mais tempo de uso:", "زيادة مدة استخدام", "効果時間アップ：",
    "사용 시간 증가:", "延长使用时间：", "Tăng thời gian dùng",
};

// Promises protection from exactly one crash and names the double tap, as the hoverboard row of
// otherInfoItemBonus does. The Spanish "usarla" is feminine to agree with "TABLA VOLADORA".
const LangText AllLanguages::shopDetailHoverboard = {
    "Protects you from one crash. Double tap to use.",
    "Защищает от одного столкновения. Используй двойным нажатием.",
    "Te protège d'un accident. Touche deux fois pour l'utiliser.",
    "Schützt dich vor einem Unfall. Doppelt tippen zum Benutzen.",
    "Te protege de un choque. Toca dos veces para usarla.",
    "Protege você de uma batida. Toque duas vezes para usar.",
    "يحميك من اصطدام واحد. اضغط مرتين لاستخدامه.",
    "クラッシュを1回防ぐ。ダブルタップで使用。",
    "충돌을 한 번 막아 줍니다. 두 번 탭해서 사용하세요.",
    "可抵挡一次撞击。双击使用。",
    "Bảo vệ bạn khỏi một lần va chạm. Chạm hai lần để dùng.",
};

// The pronouns follow the gender of shopChestBox: French "Ouvre-le" for "COFFRE", German "Öffne
// sie" for "TRUHE", Spanish "Ábrelo" for "COFRE". A new name of another gender would need new
// pronouns here.
const LangText AllLanguages::shopDetailChestbox = {
    "Open it for a random reward.",
    "Открой и получи случайную награду.",
    "Ouvre-le pour une récompense surprise.",
    "Öffne sie für eine zufällige Belohnung.",
    "Ábrelo para obtener una recompensa al azar.",
    "Abra para ganhar uma recompensa aleatória.",
    "افتحه لتحصل على جائزة عشوائية.",
    "開けるとランダムな報酬がもらえる。",
    "열면 무작위 보상을 받습니다.",
    "打开可获得随机奖励。",
    "Mở ra để nhận phần thưởng ngẫu nhiên.",
};

// A single tap during the run, in contrast to the double tap of shopDetailHoverboard. If the
// controls change, both notes have to change.
const LangText AllLanguages::shopDetailHeadstart = {
    "Tap during a run to ride the hoverbike.",
    "Нажми во время забега, чтобы сесть на ховербайк.",
    "Touche pendant la course pour monter sur la moto volante.",
    "Tippe im Lauf, um aufs Schwebemotorrad zu steigen.",
    "Toca durante la carrera para montar en la moto voladora.",
    "Toque durante a corrida para pilotar a moto voadora.",
    "اضغط أثناء الجولة لركوب الدراجة الطائرة.",
    "ラン中にタップしてホバーバイクに乗ろう。",
    "달리는 중에 탭해서 호버바이크를 타세요.",
    "奔跑中点击即可骑上悬浮摩托。",
    "Chạm khi đang chạy để lái xe máy bay.",
};

// Also a tap during the run, but for the score multiplier. No factor is named, so its size can
// change without touching the text.
const LangText AllLanguages::shopDetailScoreBooster = {
    "Tap during a run to raise your score multiplier.",
    "Нажми во время забега, чтобы увеличить множитель очков.",
    "Touche pendant la course pour augmenter ton multiplicateur.",
    "Tippe im Lauf, um deinen Punktemultiplikator zu erhöhen.",
    "Toca durante la carrera para subir tu multiplicador.",
    "Toque durante a corrida para aumentar seu multiplicador.",
    "اضغط أثناء الجولة لرفع مضاعف نقاطك.",
    "ラン中にタップしてスコア倍率をアップ。",
    "달리는 중에 탭해서 점수 배율을 올리세요.",
    "奔跑中点击即可提高得分倍数。",
    "Chạm khi đang chạy để tăng hệ số điểm.",
};

// Refusals shown for a second on a shop row.
const LangText AllLanguages::shopNotEnough = {
    "Not enough coin", "Недостаточно монет", "Pas assez de pièces", "Nicht genug Münzen",
    "Monedas insuficientes", "Moedas insuficientes", "لا توجد عملات كافية", "コインが足りません",
    "코인이 부족합니다", "金币不足", "Không đủ xu",
};

// Concerns how many of an item are owned, while shopMaxLevel concerns upgrades. German, Japanese,
// Chinese and Vietnamese say that the limit has been reached; the others only name the limit.
const LangText AllLanguages::shopMaxNumber = {
    "Maximum number", "Максимальное количество", "Quantité maximale", "Höchstanzahl erreicht",
    "Cantidad máxima", "Quantidade máxima", "الحد الأقصى للعدد", "所持数が上限です", "최대 수량",
    "已达数量上限", "Đã đạt số lượng tối đa",
};

const LangText AllLanguages::shopMaxLevel = {
    "Maximum level", "Максимальный уровень", "Niveau maximal", "Höchststufe erreicht", "Nivel máximo",
    "Nível máximo", "المستوى الأقصى", "レベルが上限です", "최대 레벨", "已达最高等级", "Đã đạt cấp tối đa",
};

// ---- High score, mystery box, reminder ----

const LangText AllLanguages::otherNewHighScore = {
    "NEW HIGH SCORE", "НОВЫЙ РЕКОРД", "NOUVEAU RECORD", "NEUER REKORD", "NUEVO RÉCORD", "NOVO RECORDE",
    "رقم قياسي جديد", "ハイスコア更新", "최고 점수 경신", "新纪录", "KỶ LỤC MỚI",
};

// Built like otherTapOpen, with only the action after the verb differing, so the two should keep
// the same verb for tapping.
const LangText AllLanguages::otherTapContinue = {
    "Tap to continue", "Нажми, чтобы продолжить", "Touche pour continuer", "Tippen zum Fortfahren",
    "Toca para continuar", "Toque para continuar", "اضغط للمتابعة", "タップして続ける", "탭해서 계속",
    "点击继续", "Chạm để tiếp tục",
};

const LangText AllLanguages::otherTapOpen = {
    "Tap to open", "Нажми, чтобы открыть", "Touche pour ouvrir", "Tippen zum Öffnen", "Toca para abrir",
    "Toque para abrir", "اضغط للفتح", "タップして開ける", "탭해서 열기", "点击打开", "Chạm để mở",
};

// The reminder's title is the game's name whatever the language.
const LangText AllLanguages::notifiTitle = {
    GLACIER_GAME_NAME, GLACIER_GAME_NAME, GLACIER_GAME_NAME, GLACIER_GAME_NAME, GLACIER_GAME_NAME,
    GLACIER_GAME_NAME, GLACIER_GAME_NAME, GLACIER_GAME_NAME, GLACIER_GAME_NAME, GLACIER_GAME_NAME,
    GLACIER_GAME_NAME,
};

// The game's name is left out here because notifiTitle already carries it.
const LangText AllLanguages::notifiContent = {
    "You can be the best! Hurry back and put your skills at test!",
    "Ты можешь стать лучшим! Возвращайся поскорее и докажи это всем!",
    "Tu peux être le meilleur! Dépêchez-vous et mettez vos compétences à l'épreuve!",
    "Du kannst der beste sein! Beeilen sie sich und setzen sie ihre fähigkeiten auf probe!",
    "Usted puede ser el mejor! Date prisa y pon tus habilidades a prueba!",
    "Você pode ser o melhor! Apresse-se de volta e coloque suas habilidades em teste!",
    "يمكنك أن تكون أفضل! عجلوا ووضع مهاراتك في الاختبار!",
    "あなたは 最高になることができます！ 急いで テストにあなたの スキルを 入れてください！",
    "당신은 최고가 될 수 있습니다! 다시 서둘러 테스트에서 실력을 넣어!",
    "你可以是最好的！ 快点回来， 把你的技能测试！",
    "Bạn có thể là người chơi tốt nhất! Hãy quay lại và trải nghiệm!",
};

}  // namespace glacier
