// Texts of the run screen: banners, tutorial, save-me, pause and race results.
// Order in every list: EN, RU, FR, DE, ES, PT, AR, JP, KR, CN, VN.
#include "i18n/AllLanguages.h"

namespace glacier {

// The bonus-road banner: playBonus is the upper line, playRoad the lower one,
// so each language splits its own phrase over the two lines.
const LangText AllLanguages::playBonus = {
    "BONUS", "БОНУСНАЯ", "PISTE", "BONUS-", "PISTA", "PISTA", "طريق", "ボーナス", "보너스", "奖励", "ĐƯỜNG",
};

const LangText AllLanguages::playRoad = {
    "ROAD", "ДОРОГА", "BONUS", "STRECKE", "EXTRA", "BÔNUS", "المكافأة", "ロード", "코스", "之路", "THƯỞNG",
};

// The two lines of the race result on the live-view panel.
const LangText AllLanguages::playWinTop = {
    "YOU", "ТЫ", "VOUS", "DU", "TÚ", "VOCÊ", "لقد", "あなたの", "당신의", "你", "BẠN",
};

const LangText AllLanguages::playLoseTop = {
    "YOU", "ТЫ", "VOUS", "DU", "TÚ", "VOCÊ", "لقد", "あなたの", "당신의", "你", "BẠN",
};

const LangText AllLanguages::playWinDown = {
    "WIN", "ПОБЕДИЛ", "GAGNEZ", "GEWINNST", "GANAS", "GANHA", "فزت", "勝ち", "승리", "赢了", "THẮNG",
};

const LangText AllLanguages::playLoseDown = {
    "LOSE", "ПРОИГРАЛ", "PERDEZ", "VERLIERST", "PIERDES", "PERDE", "خسرت", "負け", "패배", "输了", "THUA",
};

const LangText AllLanguages::playYouWin = {
    "YOU WIN", "ПОБЕДА", "VOUS GAGNEZ", "DU GEWINNST", "TÚ GANAS", "VOCÊ GANHA",
    "أنت فوز", "あなたは 勝ちます", "네가 이겼다", "你赢了", "CHIẾN THẮNG",
};

const LangText AllLanguages::playYouLose = {
    "YOU LOSE", "ПОРАЖЕНИЕ", "VOUS PERDEZ", "DU VERLIERST", "TÚ PIERDES", "VOCÊ PERDE",
    "لقد خسرت", "あなたの 負けです", "네가 졌다", "你输了", "THẤT BẠI",
};

// Follows "+<amount> " on the win banner.
const LangText AllLanguages::playCoins = {
    "coins", "монет", "pièces", "Münzen", "monedas", "moedas", "عملة", "コイン", "코인", "金币", "xu",
};

// The "?" is replaced by the number of wins (3, 10 or 30).
const LangText AllLanguages::playWinXTimes = {
    "WIN ? TIMES", "ПОБЕД: ?", "? VICTOIRES", "? SIEGE", "? VICTORIAS", "? VITÓRIAS",
    "? انتصارات", "?勝達成！", "?승 달성!", "获胜 ? 次！", "THẮNG ? TRẬN",
};

const LangText AllLanguages::playBonusTitle = {
    "WELCOME GIFT", "ПОДАРОК НОВИЧКУ", "CADEAU DE BIENVENUE", "WILLKOMMENSGESCHENK", "REGALO DE BIENVENIDA",
    "PRESENTE DE BOAS-VINDAS", "هدية الترحيب", "ウェルカムギフト", "환영 선물", "新手礼包", "QUÀ CHÀO MỪNG",
};

// Closes the welcome gift and the race result box.
const LangText AllLanguages::playBonusButton = {
    "OK", "ОК", "D'accord", "Weiter", "Aceptar", "Certo", "موافق", "了解", "확인", "确定", "Đồng ý",
};

const LangText AllLanguages::playBonusContent = {
    "You received 5000 coins and a new hoverboard!",
    "Ты получаешь 5000 монет и новый ховерборд!",
    "Tu reçois 5000 pièces et une nouvelle planche !",
    "Du erhältst 5000 Münzen und ein neues Schwebebrett!",
    "¡Recibes 5000 monedas y una tabla nueva!",
    "Você ganhou 5000 moedas e uma prancha nova!",
    "لقد حصلت على 5000 عملة ولوح طائر جديد!",
    "5000コインと新しいホバーボードをプレゼント！",
    "5000 코인과 새 호버보드를 받았습니다!",
    "你获得了5000金币和一块新的悬浮滑板！",
    "Bạn nhận được 5000 xu và một ván trượt bay mới!",
};

// Shown on the next-score marker when there is no rival to chase.
const LangText AllLanguages::playHighScore = {
    "HIGH SCORE", "РЕКОРД", "RECORD", "REKORD", "RÉCORD", "RECORDE",
    "أعلى نتيجة", "ハイスコア", "최고 점수", "最高分", "KỶ LỤC",
};

// Tutorial lines, in the order the steps show them.
const LangText AllLanguages::playSwipeLeft = {
    "Swipe left", "Проведи влево", "Glisse à gauche", "Nach links wischen", "Desliza a la izquierda",
    "Deslize para a esquerda", "اسحب لليسار", "左にスワイプ", "왼쪽으로 스와이프", "向左滑动",
    "Vuốt sang trái",
};

const LangText AllLanguages::playSwipeRight = {
    "Swipe right", "Проведи вправо", "Glisse à droite", "Nach rechts wischen", "Desliza a la derecha",
    "Deslize para a direita", "اسحب لليمين", "右にスワイプ", "오른쪽으로 스와이프", "向右滑动",
    "Vuốt sang phải",
};

const LangText AllLanguages::playSwipeUp = {
    "Swipe up to jump", "Проведи вверх для прыжка", "Glisse vers le haut pour sauter",
    "Nach oben wischen zum Springen", "Desliza hacia arriba para saltar", "Deslize para cima para pular",
    "اسحب للأعلى للقفز", "上にスワイプでジャンプ", "위로 스와이프해서 점프", "向上滑动跳跃", "Vuốt lên để nhảy",
};

const LangText AllLanguages::playSwipeDown = {
    "Swipe down to roll", "Проведи вниз для кувырка", "Glisse vers le bas pour rouler",
    "Nach unten wischen zum Rollen", "Desliza hacia abajo para rodar", "Deslize para baixo para rolar",
    "اسحب للأسفل للتدحرج", "下にスワイプで転がる", "아래로 스와이프해서 구르기", "向下滑动翻滚",
    "Vuốt xuống để lộn nhào",
};

const LangText AllLanguages::playUseHoverboard = {
    "Double tap to use a hoverboard", "Нажми дважды для ховерборда",
    "Touche deux fois pour utiliser une planche", "Doppelt tippen für ein Schwebebrett",
    "Toca dos veces para usar una tabla", "Toque duas vezes para usar uma prancha",
    "اضغط مرتين لاستخدام لوح طائر", "ダブルタップでホバーボードを使おう", "두 번 탭해서 호버보드 사용",
    "双击使用悬浮滑板", "Chạm hai lần để dùng ván trượt bay",
};

const LangText AllLanguages::playUseHoverbike = {
    "Tap the button to ride the hoverbike", "Нажми кнопку для ховербайка",
    "Touche le bouton pour la moto volante", "Tippe auf den Knopf für das Schwebemotorrad",
    "Toca el botón para montar en la moto voladora", "Toque no botão para pilotar a moto voadora",
    "اضغط على الزر لركوب الدراجة الطائرة", "ボタンをタップしてホバーバイクに乗ろう",
    "버튼을 탭해서 호버바이크를 타세요", "点击按钮骑上悬浮摩托", "Chạm nút để lái xe máy bay",
};

const LangText AllLanguages::playBeginMove = {
    "Let's go! Run as far as you can!", "Вперёд! Беги как можно дальше!",
    "C'est parti ! Cours le plus loin possible !", "Los geht's! Lauf so weit du kannst!",
    "¡Vamos! ¡Corre todo lo que puedas!", "Vamos lá! Corra o máximo que puder!",
    "هيا! اركض لأبعد مسافة ممكنة!", "さあ、できるだけ遠くまで走ろう！", "출발! 최대한 멀리 달리세요!",
    "出发！尽量跑得更远！", "Bắt đầu! Hãy chạy thật xa!",
};

const LangText AllLanguages::playSaveMe = {
    "SAVE ME!", "СПАСИ МЕНЯ!", "SAUVE-MOI !", "RETTE MICH!", "¡SÁLVAME!", "ME SALVE!",
    "أنقذني!", "助けて！", "살려 줘!", "救救我！", "CỨU TÔI!",
};

const LangText AllLanguages::playSetting = {
    "Settings", "Настройки", "Paramètres", "Einstellungen", "Ajustes", "Configurações",
    "الإعدادات", "設定", "설정", "设置", "Cài đặt",
};

const LangText AllLanguages::playGoHome = {
    "Home", "В меню", "Accueil", "Hauptmenü", "Inicio", "Início", "الرئيسية", "ホーム", "홈", "主页", "Trang chủ",
};

// Shown above the resume countdown (3, 2, 1).
const LangText AllLanguages::playStartIn = {
    "Resume in", "Продолжение через", "Reprise dans", "Weiter in", "Reanudar en", "Retomando em",
    "الاستئناف خلال", "再開まで", "재개까지", "即将继续", "Tiếp tục sau",
};

// Followed by a space and the number of keys the save-me costs.
const LangText AllLanguages::playKeyNeed = {
    "Keys needed:", "Нужно ключей:", "Clés nécessaires :", "Benötigte Schlüssel:", "Llaves necesarias:",
    "Chaves necessárias:", "المفاتيح المطلوبة:", "必要なキー：", "필요한 열쇠:", "所需钥匙：",
    "Số chìa khóa cần:",
};

}  // namespace glacier
