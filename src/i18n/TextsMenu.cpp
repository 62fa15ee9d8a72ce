// Texts of the main page, its dialogs and the settings.
// Order in every list: EN, RU, FR, DE, ES, PT, AR, JP, KR, CN, VN.
#include "i18n/AllLanguages.h"
#include "i18n/TextsInternal.h"

namespace glacier {

// Separate from menuPleaseWait, which has a similar meaning in other words; a change to one does
// not reach the other.
const LangText AllLanguages::menuWaitMoment = {
    "Wait a moment...", "Подождите минутку...", "Attendez un moment...", "Moment mal...",
    "Espera un momento...", "Espere um momento...", "...انتظر لحظة", "ちょっと 待って...",
    "잠시 기다립니다...", "稍等片刻...", "Chờ giây lát...",
};

// The wording assumes a touch screen: the European entries speak of touching or pressing, not of
// clicking.
const LangText AllLanguages::menuTapToPlay = {
    "TAP TO PLAY", "НАЖМИ И ИГРАЙ", "TOUCHE POUR JOUER", "TIPPEN ZUM SPIELEN",
    "TOCA PARA JUGAR", "TOQUE PARA JOGAR", "اضغط للعب", "タップしてスタート",
    "탭해서 시작", "点击开始游戏", "CHẠM ĐỂ CHƠI",
};

// German and Spanish share the word "Gratis", but both entries must stay, because the position
// alone tells the languages apart.
const LangText AllLanguages::menuGetFree = {
    "Free", "Бесплатно", "Gratuit", "Gratis", "Gratis", "Grátis",
    "مجانًا", "無料", "무료", "免费", "Miễn phí",
};

// Forms a pair with menuOff. Both are worded as a state, not as a command, in languages such as
// French ("Activé") and Spanish ("Activado").
const LangText AllLanguages::menuOn = {
    "On", "Вкл.", "Activé", "An", "Activado", "Ligado", "تشغيل", "オン", "켜짐", "开", "Bật",
};

const LangText AllLanguages::menuOff = {
    "Off", "Выкл.", "Désactivé", "Aus", "Desactivado", "Desligado", "إيقاف", "オフ", "꺼짐", "关", "Tắt",
};

// Low, medium and high form one scale. The Russian and French adjectives are masculine, which
// agrees with "Уровень" and "Niveau" in menuLevelEffect; beside a feminine noun such as
// "Чувствительность" the Russian forms would not agree.
const LangText AllLanguages::menuLow = {
    "Low", "Низкий", "Bas", "Niedrig", "Bajo", "Baixo", "منخفض", "低", "낮음", "低", "Thấp",
};

// Japanese and Chinese write the three steps with the same characters, so equal entries in those
// two slots are intended values and not a slip in the order.
const LangText AllLanguages::menuMedium = {
    "Medium", "Средний", "Moyen", "Mittel", "Medio", "Médio", "متوسط", "中", "중간", "中", "Trung bình",
};

const LangText AllLanguages::menuHigh = {
    "High", "Высокий", "Élevé", "Hoch", "Alto", "Alto", "مرتفع", "高", "높음", "高", "Cao",
};

// The same words as topTopFriend, but not in capitals where the script has them. They are two
// texts, so a new translation has to go into both.
const LangText AllLanguages::menuFriend = {
    "Friends", "Друзья", "Amis", "Freunde", "Amigos", "Amigos",
    "الأصدقاء", "フレンド", "친구", "好友", "Bạn bè",
};

// Differs from topTopCountry by more than capitals in one place: Japanese has 国 here and 国内,
// "within the country", there.
const LangText AllLanguages::menuCountry = {
    "Country", "Страна", "Pays", "Land", "País", "País", "البلد", "国", "국가", "国家", "Quốc gia",
};

const LangText AllLanguages::menuApply = {
    "Apply", "Применить", "Appliquer", "Bewerben", "Aplicar", "Aplique",
    "تطبيق", "はい", "대다", "申请", "Xác nhận",
};

const LangText AllLanguages::menuCancel = {
    "Cancel", "Отмена", "Annuler", "Abbrechen", "Cancelar", "Cancelar",
    "إلغاء", "キャンセル", "취소", "取消", "Hủy",
};

// The text speaks of sharing a video in all the languages, which the "Up" in the name does not
// show.
const LangText AllLanguages::menuUpVideo = {
    "Share video", "Поделиться видео", "Partager la vidéo", "Video teilen", "Compartir vídeo",
    "Compartilhar vídeo", "مشاركة الفيديو", "動画をシェア", "동영상 공유", "分享视频", "Chia sẻ video",
};

// French and English happen to be spelled alike here. The mission texts run parallel to the
// challenge ones: a heading, a title, a text for the empty case and a note on the rule.
const LangText AllLanguages::menuMissions = {
    "MISSIONS", "ЗАДАНИЯ", "MISSIONS", "MISSIONEN", "MISIONES", "MISSÕES",
    "المهام", "ミッション", "미션", "任务", "NHIỆM VỤ",
};

// Heading of the second goal type. What sets it apart from a mission is the thing collected:
// letters here, items there.
const LangText AllLanguages::menuChallenge = {
    "CHALLENGE", "ИСПЫТАНИЕ", "DÉFI", "HERAUSFORDERUNG", "DESAFÍO", "DESAFIO",
    "التحدي", "チャレンジ", "도전", "挑战", "THỬ THÁCH",
};

// Says "items" in general and names no kind or amount, so it fits a mission whatever has to be
// collected.
const LangText AllLanguages::menuTitleMissions = {
    "Collect items", "Собери предметы", "Ramasse des objets", "Sammle Gegenstände", "Recoge objetos",
    "Colete itens", "اجمع العناصر", "アイテムを集めよう", "아이템을 모으세요", "收集道具", "Thu thập vật phẩm",
};

// Counterpart of menuTitleMissions. The demand for the right order is left to menuNoteChallenge.
const LangText AllLanguages::menuTitleChallenge = {
    "Collect letters", "Собери буквы", "Ramasse les lettres", "Sammle Buchstaben", "Recoge letras",
    "Colete letras", "اجمع الحروف", "文字を集めよう", "글자를 모으세요", "收集字母", "Thu thập chữ cái",
};

// Text for the case without a mission; menuNoChallenge does the same for the challenge. Russian
// uses the genitive plural after "Нет", so the heading's word cannot simply be pasted in.
const LangText AllLanguages::menuNoMissions = {
    "No missions", "Нет заданий", "Aucune mission", "Keine Missionen", "No hay misiones",
    "Nenhuma missão", "لا توجد مهام", "ミッションなし", "미션 없음", "暂无任务", "Không có nhiệm vụ",
};

const LangText AllLanguages::menuNoChallenge = {
    "No challenge", "Нет испытаний", "Aucun défi", "Keine Herausforderung", "No hay desafíos",
    "Nenhum desafio", "لا يوجد تحدٍ", "チャレンジなし", "도전 없음", "暂无挑战", "Không có thử thách",
};

// States a rule to the player: the mission counts within one run. If the game's rule changes, all
// the entries have to change with it.
const LangText AllLanguages::menuNoteMissions = {
    "Complete the mission in a single run to win the reward.",
    "Выполни задание за один забег и получи награду.",
    "Accomplis la mission en une seule course pour gagner la récompense.",
    "Erfülle die Mission in einem einzigen Lauf und hol dir die Belohnung.",
    "Completa la misión en una sola carrera para ganar la recompensa.",
    "Complete a missão em uma única corrida para ganhar a recompensa.",
    "أكمل المهمة في جولة واحدة لتربح الجائزة.",
    "1回のランでミッションを達成して報酬をゲットしよう。",
    "한 번의 달리기에서 미션을 완료하고 보상을 받으세요.",
    "在一局中完成任务即可获得奖励。",
    "Hoàn thành nhiệm vụ trong một lượt chạy để nhận thưởng.",
};

// Promises two conditions, a single run and the letters in order. The word for a run matches
// menuNoteMissions in each language, for example "забег", "Lauf" and "carrera", so the two notes
// should be edited together.
const LangText AllLanguages::menuNoteChallenge = {
    "Collect the letters in order in a single run to win the reward.",
    "Собери буквы по порядку за один забег и получи награду.",
    "Ramasse les lettres dans l'ordre en une seule course pour gagner la récompense.",
    "Sammle die Buchstaben der Reihe nach in einem Lauf und hol dir die Belohnung.",
    "Recoge las letras en orden en una sola carrera para ganar la recompensa.",
    "Colete as letras em ordem em uma única corrida para ganhar a recompensa.",
    "اجمع الحروف بالترتيب في جولة واحدة لتربح الجائزة.",
    "1回のランで文字を順番に集めて報酬をゲットしよう。",
    "한 번의 달리기에서 글자를 순서대로 모으고 보상을 받으세요.",
    "在一局中按顺序收集字母即可获得奖励。",
    "Thu thập các chữ cái theo thứ tự trong một lượt chạy để nhận thưởng.",
};

// The text means a ranking, although the name speaks of a run.
const LangText AllLanguages::menuTopRun = {
    "RANKING", "РЕЙТИНГ", "CLASSEMENT", "RANGLISTE", "CLASIFICACIÓN", "CLASSIFICAÇÃO",
    "الترتيب", "ランキング", "랭킹", "排行榜", "XẾP HẠNG",
};

// Plural, unlike the single "hero" of menuNoteShare. The heading heroCharacters uses a different
// word, characters, for its page.
const LangText AllLanguages::menuHero = {
    "HEROES", "ГЕРОИ", "HÉROS", "HELDEN", "HÉROES", "HERÓIS", "الأبطال", "ヒーロー", "영웅", "英雄", "ANH HÙNG",
};

const LangText AllLanguages::menuShop = {
    "SHOP", "МАГАЗИН", "BOUTIQUE", "EINKAUFEN", "TIENDA", "LOJA", "المتجر", "ショップ", "상점", "商店", "CỬA HÀNG",
};

// German and Chinese say more than "online": they name an online race and an online match, so a
// literal retranslation would lose that.
const LangText AllLanguages::menuOnline = {
    "ONLINE", "ОНЛАЙН", "EN LIGNE", "ONLINE-RENNEN", "EN LÍNEA", "ON-LINE",
    "عبر الإنترنت", "オンライン", "온라인", "在线对战", "TRỰC TUYẾN",
};

const LangText AllLanguages::menuPlay = {
    "PLAY", "ИГРАТЬ", "JOUER", "SPIELEN", "JUGAR", "JOGAR", "العب", "プレイ", "플레이", "开始", "CHƠI",
};

// French, Spanish and Portuguese use the short plural for boards, as heroHoverboard does, and not
// the two-word name of shopHoverboard. This keeps the caption short. The matching explanation is
// menuNoteHoverboard.
const LangText AllLanguages::menuGetHoverboard = {
    "FREE HOVERBOARDS", "БЕСПЛАТНЫЕ ХОВЕРБОРДЫ", "PLANCHES GRATUITES", "GRATIS-SCHWEBEBRETTER",
    "TABLAS GRATIS", "PRANCHAS GRÁTIS", "ألواح طائرة مجانية", "無料ホバーボード", "무료 호버보드",
    "免费悬浮滑板", "VÁN TRƯỢT BAY MIỄN PHÍ",
};

// A plural caption, while menuNoteKeys promises a single key for a video.
const LangText AllLanguages::menuGetKeys = {
    "FREE KEYS", "БЕСПЛАТНЫЕ КЛЮЧИ", "CLÉS GRATUITES", "GRATIS-SCHLÜSSEL", "LLAVES GRATIS",
    "CHAVES GRÁTIS", "مفاتيح مجانية", "無料キー", "무료 열쇠", "免费钥匙", "CHÌA KHÓA MIỄN PHÍ",
};

// The caption in capitals; menuButtonShare is the wording for the button. In Arabic, Japanese,
// Korean and Chinese the two differ in words and not just in capitals, so one cannot be derived
// from the other by changing case.
const LangText AllLanguages::menuShare = {
    "SHARE", "ПОДЕЛИТЬСЯ", "PARTAGER", "TEILEN", "COMPARTIR", "COMPARTILHAR",
    "مشاركة", "シェア", "공유", "分享", "CHIA SẺ",
};

// Worded as an action: Japanese adds する and Korean 하기 to the bare noun of menuShare, and Chinese
// adds "right now".
const LangText AllLanguages::menuButtonShare = {
    "Share", "Поделиться", "Partager", "Teilen", "Compartir", "Compartilhar",
    "شارك", "シェアする", "공유하기", "立即分享", "Chia sẻ",
};

// Promises a new hero as the reward for sharing, so the text depends on that reward. French keeps
// a blank before the exclamation mark, and Spanish opens the sentence with an inverted one.
const LangText AllLanguages::menuNoteShare = {
    "Share the game with your friends and get a new hero for free!",
    "Поделись игрой с друзьями и получи нового героя бесплатно!",
    "Partage le jeu avec tes amis et reçois un nouveau héros gratuit !",
    "Teile das Spiel mit deinen Freunden und erhalte gratis einen neuen Helden!",
    "¡Comparte el juego con tus amigos y consigue un héroe nuevo gratis!",
    "Compartilhe o jogo com seus amigos e ganhe um novo herói grátis!",
    "شارك اللعبة مع أصدقائك واحصل على بطل جديد مجانًا!",
    "友達にゲームをシェアして、新しいヒーローを無料でゲットしよう！",
    "친구에게 게임을 공유하고 새 영웅을 무료로 받으세요!",
    "与好友分享游戏，免费获得新英雄！",
    "Chia sẻ game với bạn bè để nhận miễn phí một anh hùng mới!",
};

// One opponent is meant, in the singular, where the language marks it; menuCompititor has the
// plural.
const LangText AllLanguages::menuFindOpponents = {
    "Finding an opponent...", "Поиск соперника...", "Recherche d'un adversaire...", "Gegner wird gesucht...",
    "Buscando rival...", "Procurando rival...", "جارٍ البحث عن منافس...", "対戦相手を検索中...",
    "상대를 찾는 중...", "正在寻找对手...", "Đang tìm đối thủ...",
};

// A heading of its own beside menuButtonRate: English, for example, has "RATE US" here and "Rate
// now" there.
const LangText AllLanguages::menuRate = {
    "RATE US", "ОЦЕНИ НАС", "NOTE LE JEU", "BEWERTE UNS", "VALÓRANOS", "AVALIE-NOS",
    "قيّمنا", "レビュー", "평가하기", "给我们评分", "ĐÁNH GIÁ",
};

const LangText AllLanguages::menuButtonRate = {
    "Rate now", "Оценить", "Noter", "Bewerten", "Valorar", "Avaliar",
    "قيّم الآن", "評価する", "지금 평가", "立即评分", "Đánh giá ngay",
};

// Asks for a rating and promises nothing for it, unlike menuNoteShare, which names a reward.
const LangText AllLanguages::menuNoteRate = {
    "Enjoying the game? Take a moment to rate it. Thank you!",
    "Нравится игра? Найди минутку, чтобы оценить её. Спасибо!",
    "Le jeu te plaît ? Prends un moment pour le noter. Merci !",
    "Gefällt dir das Spiel? Nimm dir kurz Zeit und bewerte es. Danke!",
    "¿Te gusta el juego? Dedica un momento a valorarlo. ¡Gracias!",
    "Está gostando do jogo? Reserve um momento para avaliá-lo. Obrigado!",
    "هل تستمتع باللعبة؟ خصص لحظة لتقييمها. شكرًا لك!",
    "ゲームを楽しんでいますか？ぜひ評価をお願いします。ありがとう！",
    "게임이 마음에 드시나요? 잠시 시간을 내어 평가해 주세요. 감사합니다!",
    "喜欢这款游戏吗？请花点时间为它评分。谢谢！",
    "Bạn thích game chứ? Hãy dành chút thời gian đánh giá nhé. Cảm ơn bạn!",
};

// The plural promises more than one hoverboard for a video, so a reward cut to one board would
// make the text wrong.
const LangText AllLanguages::menuNoteHoverboard = {
    "Watch a video to get free hoverboards.",
    "Посмотри видео и получи бесплатные ховерборды.",
    "Regarde une vidéo pour obtenir des planches gratuites.",
    "Sieh dir ein Video an und erhalte Gratis-Schwebebretter.",
    "Mira un vídeo para conseguir tablas gratis.",
    "Assista a um vídeo para ganhar pranchas grátis.",
    "شاهد فيديو لتحصل على ألواح طائرة مجانية.",
    "動画を見て無料ホバーボードをゲットしよう。",
    "동영상을 보고 무료 호버보드를 받으세요.",
    "观看视频即可免费获得悬浮滑板。",
    "Xem video để nhận ván trượt bay miễn phí.",
};

// Says one key, in the singular, in the European languages and Arabic. If a video should give
// more, those entries need a plural; the Japanese, Korean, Chinese and Vietnamese ones name no
// number.
const LangText AllLanguages::menuNoteKeys = {
    "Watch a video to get a free key.",
    "Посмотри видео и получи бесплатный ключ.",
    "Regarde une vidéo pour obtenir une clé gratuite.",
    "Sieh dir ein Video an und erhalte einen Gratis-Schlüssel.",
    "Mira un vídeo para conseguir una llave gratis.",
    "Assista a um vídeo para ganhar uma chave grátis.",
    "شاهد فيديو لتحصل على مفتاح مجاني.",
    "動画を見て無料キーをゲットしよう。",
    "동영상을 보고 무료 열쇠를 받으세요.",
    "观看视频即可免费获得钥匙。",
    "Xem video để nhận chìa khóa miễn phí.",
};

// Russian, French and Spanish address the player informally here, while menuWaitMoment has the
// polite form in those languages.
const LangText AllLanguages::menuPleaseWait = {
    "Please wait...", "Подожди немного...", "Patiente un peu...", "Bitte warten...", "Espera un poco...",
    "Aguarde...", "يرجى الانتظار...", "しばらくお待ちください...", "잠시만 기다려 주세요...", "请稍候...",
    "Vui lòng chờ...",
};

// The text says tap, not click, and is built like otherTapOpen and otherTapContinue: the same verb
// in front, then the action. Keep the three alike when rewording one.
const LangText AllLanguages::menuClickView = {
    "Tap to watch", "Нажми, чтобы посмотреть", "Touche pour regarder", "Tippen zum Ansehen", "Toca para ver",
    "Toque para assistir", "اضغط للمشاهدة", "タップして視聴", "탭해서 시청", "点击观看", "Chạm để xem",
};

const LangText AllLanguages::menuSetting = {
    "SETTINGS", "НАСТРОЙКИ", "PARAMÈTRES", "EINSTELLUNGEN", "AJUSTES", "CONFIGURAÇÕES",
    "الإعدادات", "設定", "설정", "设置", "CÀI ĐẶT",
};

// Spanish and Portuguese share "Idioma"; both entries are needed.
const LangText AllLanguages::menuLanguage = {
    "Language", "Язык", "Langue", "Sprache", "Idioma", "Idioma", "اللغة", "言語", "언어", "语言", "Ngôn ngữ",
};

// Korean, Chinese and Vietnamese say background music, the other languages plain music. What sets
// this entry apart from menuActionSound is music against sound effects.
const LangText AllLanguages::menuBGMusic = {
    "Music", "Музыка", "Musique", "Musik", "Música", "Música", "الموسيقى", "音楽", "배경 음악", "背景音乐",
    "Nhạc nền",
};

// Sound effects only. The effects of menuLevelEffect are another matter, and Japanese and Chinese
// have different words for the two, so the terms must not be merged.
const LangText AllLanguages::menuActionSound = {
    "Sound effects", "Звуковые эффекты", "Effets sonores", "Toneffekte", "Efectos de sonido",
    "Efeitos sonoros", "المؤثرات الصوتية", "効果音", "효과음", "音效", "Âm thanh hiệu ứng",
};

// The noun for "level" decides the gender of menuLow, menuMedium and menuHigh in Russian and
// French. Replacing it with a feminine noun would mean changing those texts as well.
const LangText AllLanguages::menuLevelEffect = {
    "Effects level", "Уровень эффектов", "Niveau des effets", "Effektstufe", "Nivel de efectos",
    "Nível de efeitos", "مستوى المؤثرات", "エフェクト品質", "효과 수준", "特效等级", "Mức hiệu ứng",
};

const LangText AllLanguages::menuSkyEffect = {
    "Sky effect", "Эффект неба", "Effet du ciel", "Himmelseffekt", "Efecto del cielo", "Efeito do céu",
    "تأثير السماء", "空のエフェクト", "하늘 효과", "天空特效", "Hiệu ứng bầu trời",
};

const LangText AllLanguages::menuSensitivity = {
    "Sensitivity", "Чувствительность", "Sensibilité", "Empfindlichkeit", "Sensibilidad", "Sensibilidade",
    "الحساسية", "感度", "감도", "灵敏度", "Độ nhạy",
};

// Plural, with the same word for a rival as menuFindOpponents in languages such as Spanish and
// German.
const LangText AllLanguages::menuCompititor = {
    "Opponents", "Соперники", "Adversaires", "Gegner", "Rivales", "Rivais",
    "المنافسون", "ライバル", "경쟁자", "对手", "Đối thủ",
};

const LangText AllLanguages::menuCurvedWorld = {
    "Curved world", "Изогнутый мир", "Monde courbé", "Gekrümmte Welt", "Mundo curvo", "Mundo curvo",
    "عالم منحنٍ", "曲がる世界", "곡선 세계", "弯曲世界", "Thế giới cong",
};

// Russian, French, German, Spanish and Portuguese shorten this to a single word for privacy or
// data protection; the others name the policy in full.
const LangText AllLanguages::menuPrivacyPolicy = {
    "Privacy policy", "Конфиденциальность", "Confidentialité", "Datenschutz", "Privacidad",
    "Privacidade", "سياسة الخصوصية", "プライバシーポリシー", "개인정보 처리방침", "隐私政策",
    "Chính sách bảo mật",
};

const LangText AllLanguages::menuQuitGame = {
    "Quit game", "Выйти из игры", "Quitter le jeu", "Spiel beenden", "Salir del juego", "Sair do jogo",
    "الخروج من اللعبة", "ゲーム終了", "게임 종료", "退出游戏", "Thoát game",
};

// The long share text is menuInforDetail, ". " and the short text, so no final stop here.
const LangText AllLanguages::menuInforDetail = {
    GLACIER_GAME_NAME ": run across the glacier, dodge the obstacles and collect coins",
    GLACIER_GAME_NAME ": беги по леднику, уворачивайся от препятствий и собирай монеты",
    GLACIER_GAME_NAME " : cours sur le glacier, esquive les obstacles et ramasse des pièces",
    GLACIER_GAME_NAME ": Renne über den Gletscher, weiche Hindernissen aus und sammle Münzen",
    GLACIER_GAME_NAME ": corre por el glaciar, esquiva los obstáculos y recoge monedas",
    GLACIER_GAME_NAME ": corra pela geleira, desvie dos obstáculos e colete moedas",
    GLACIER_GAME_NAME ": اركض على النهر الجليدي وتفادَ العقبات واجمع العملات",
    GLACIER_GAME_NAME "：氷河を駆け抜け、障害物をかわしてコインを集めよう",
    GLACIER_GAME_NAME ": 빙하 위를 달리며 장애물을 피하고 코인을 모으세요",
    GLACIER_GAME_NAME "：在冰川上奔跑，躲避障碍，收集金币",
    GLACIER_GAME_NAME ": chạy trên sông băng, né chướng ngại vật và thu thập xu",
};

// The short share text is menuInforStart, a space, the best score, a space and menuInforEnd.
const LangText AllLanguages::menuInforStart = {
    "I scored", "Я набрал", "J'ai marqué", "Ich habe", "¡He conseguido", "Fiz",
    "سجّلت", "スコア", "나는", "我得了", "Tôi đã đạt",
};

const LangText AllLanguages::menuInforEnd = {
    "points in " GLACIER_GAME_NAME "! Can you beat me?",
    "очков в " GLACIER_GAME_NAME "! Сможешь побить мой рекорд?",
    "points dans " GLACIER_GAME_NAME " ! Peux-tu faire mieux ?",
    "Punkte in " GLACIER_GAME_NAME " erreicht! Schaffst du mehr?",
    "puntos en " GLACIER_GAME_NAME "! ¿Puedes superarme?",
    "pontos no " GLACIER_GAME_NAME "! Consegue me superar?",
    "نقطة في " GLACIER_GAME_NAME "! هل يمكنك التغلب عليّ؟",
    "点を " GLACIER_GAME_NAME " で達成！君は超えられるかな？",
    "점을 " GLACIER_GAME_NAME "에서 기록했어요! 나를 이길 수 있나요?",
    "分！快来 " GLACIER_GAME_NAME " 挑战我吧！",
    "điểm trong " GLACIER_GAME_NAME "! Bạn có vượt qua được không?",
};

}  // namespace glacier
