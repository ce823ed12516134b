// The member lists of the accessibility vocabulary, shared by the display server's and the
// accessibility server's enumerations so that both keep the same names, values and order.
#pragma once

#define ACCESSIBILITY_ROLE_MEMBERS(X)                                                                  \
	X(ROLE_UNKNOWN)                                                                                    \
	X(ROLE_DEFAULT_BUTTON)                                                                             \
	X(ROLE_AUDIO)                                                                                      \
	X(ROLE_VIDEO)                                                                                      \
	X(ROLE_STATIC_TEXT)                                                                                \
	X(ROLE_CONTAINER)                                                                                  \
	X(ROLE_PANEL)                                                                                      \
	X(ROLE_BUTTON)                                                                                     \
	X(ROLE_LINK)                                                                                       \
	X(ROLE_CHECK_BOX)                                                                                  \
	X(ROLE_RADIO_BUTTON)                                                                               \
	X(ROLE_CHECK_BUTTON)                                                                               \
	X(ROLE_SCROLL_BAR)                                                                                 \
	X(ROLE_SCROLL_VIEW)                                                                                \
	X(ROLE_SPLITTER)                                                                                   \
	X(ROLE_SLIDER)                                                                                     \
	X(ROLE_SPIN_BUTTON)                                                                                \
	X(ROLE_PROGRESS_INDICATOR)                                                                         \
	X(ROLE_TEXT_FIELD)                                                                                 \
	X(ROLE_MULTILINE_TEXT_FIELD)                                                                       \
	X(ROLE_COLOR_PICKER)                                                                               \
	X(ROLE_TABLE)                                                                                      \
	X(ROLE_CELL)                                                                                       \
	X(ROLE_ROW)                                                                                        \
	X(ROLE_ROW_GROUP)                                                                                  \
	X(ROLE_ROW_HEADER)                                                                                 \
	X(ROLE_COLUMN_HEADER)                                                                              \
	X(ROLE_TREE)                                                                                       \
	X(ROLE_TREE_ITEM)                                                                                  \
	X(ROLE_LIST)                                                                                       \
	X(ROLE_LIST_ITEM)                                                                                  \
	X(ROLE_LIST_BOX)                                                                                   \
	X(ROLE_LIST_BOX_OPTION)                                                                            \
	X(ROLE_TAB_BAR)                                                                                    \
	X(ROLE_TAB)                                                                                        \
	X(ROLE_TAB_PANEL)                                                                                  \
	X(ROLE_MENU_BAR)                                                                                   \
	X(ROLE_MENU)                                                                                       \
	X(ROLE_MENU_ITEM)                                                                                  \
	X(ROLE_MENU_ITEM_CHECK_BOX)                                                                        \
	X(ROLE_MENU_ITEM_RADIO)                                                                            \
	X(ROLE_IMAGE)                                                                                      \
	X(ROLE_WINDOW)                                                                                     \
	X(ROLE_TITLE_BAR)                                                                                  \
	X(ROLE_DIALOG)                                                                                     \
	X(ROLE_TOOLTIP)                                                                                    \
	X(ROLE_REGION)                                                                                     \
	X(ROLE_TEXT_RUN)

#define ACCESSIBILITY_POPUP_TYPE_MEMBERS(X) X(POPUP_MENU) X(POPUP_LIST) X(POPUP_TREE) X(POPUP_DIALOG)

#define ACCESSIBILITY_FLAGS_MEMBERS(X)                                                                  \
	X(FLAG_HIDDEN)                                                                                     \
	X(FLAG_MULTISELECTABLE)                                                                            \
	X(FLAG_REQUIRED)                                                                                   \
	X(FLAG_VISITED)                                                                                    \
	X(FLAG_BUSY)                                                                                       \
	X(FLAG_MODAL)                                                                                      \
	X(FLAG_TOUCH_PASSTHROUGH)                                                                          \
	X(FLAG_READONLY)                                                                                   \
	X(FLAG_DISABLED)                                                                                   \
	X(FLAG_CLIPS_CHILDREN)

#define ACCESSIBILITY_ACTION_MEMBERS(X)                                                                 \
	X(ACTION_CLICK)                                                                                    \
	X(ACTION_FOCUS)                                                                                    \
	X(ACTION_BLUR)                                                                                     \
	X(ACTION_COLLAPSE)                                                                                 \
	X(ACTION_EXPAND)                                                                                   \
	X(ACTION_DECREMENT)                                                                                \
	X(ACTION_INCREMENT)                                                                                \
	X(ACTION_HIDE_TOOLTIP)                                                                             \
	X(ACTION_SHOW_TOOLTIP)                                                                             \
	X(ACTION_SET_TEXT_SELECTION)                                                                       \
	X(ACTION_REPLACE_SELECTED_TEXT)                                                                    \
	X(ACTION_SCROLL_BACKWARD)                                                                          \
	X(ACTION_SCROLL_DOWN)                                                                              \
	X(ACTION_SCROLL_FORWARD)                                                                           \
	X(ACTION_SCROLL_LEFT)                                                                              \
	X(ACTION_SCROLL_RIGHT)                                                                             \
	X(ACTION_SCROLL_UP)                                                                                \
	X(ACTION_SCROLL_INTO_VIEW)                                                                         \
	X(ACTION_SCROLL_TO_POINT)                                                                          \
	X(ACTION_SET_SCROLL_OFFSET)                                                                        \
	X(ACTION_SET_VALUE)                                                                                \
	X(ACTION_SHOW_CONTEXT_MENU)                                                                        \
	X(ACTION_CUSTOM)

#define ACCESSIBILITY_LIVE_MODE_MEMBERS(X) X(LIVE_OFF) X(LIVE_POLITE) X(LIVE_ASSERTIVE)

#define ACCESSIBILITY_SCROLL_UNIT_MEMBERS(X) X(SCROLL_UNIT_ITEM) X(SCROLL_UNIT_PAGE)

#define ACCESSIBILITY_SCROLL_HINT_MEMBERS(X)                                                            \
	X(SCROLL_HINT_TOP_LEFT)                                                                            \
	X(SCROLL_HINT_BOTTOM_RIGHT)                                                                        \
	X(SCROLL_HINT_TOP_EDGE)                                                                            \
	X(SCROLL_HINT_BOTTOM_EDGE)                                                                         \
	X(SCROLL_HINT_LEFT_EDGE)                                                                           \
	X(SCROLL_HINT_RIGHT_EDGE)

// Each enumeration with its type name, in registration order.
#define ACCESSIBILITY_ENUMS(X)                                                                          \
	X(AccessibilityRole, ACCESSIBILITY_ROLE_MEMBERS)                                                   \
	X(AccessibilityPopupType, ACCESSIBILITY_POPUP_TYPE_MEMBERS)                                        \
	X(AccessibilityFlags, ACCESSIBILITY_FLAGS_MEMBERS)                                                 \
	X(AccessibilityAction, ACCESSIBILITY_ACTION_MEMBERS)                                               \
	X(AccessibilityLiveMode, ACCESSIBILITY_LIVE_MODE_MEMBERS)                                          \
	X(AccessibilityScrollUnit, ACCESSIBILITY_SCROLL_UNIT_MEMBERS)                                      \
	X(AccessibilityScrollHint, ACCESSIBILITY_SCROLL_HINT_MEMBERS)

#define ACCESSIBILITY_ENUM_MEMBER_DECLARATION(m_name) m_name,
#define ACCESSIBILITY_ENUM_DECLARATION(m_type, m_members) enum m_type { m_members(ACCESSIBILITY_ENUM_MEMBER_DECLARATION) };
