/** Opens the command palette. */
export const OPEN_SEARCH_EVENT = "lomerp:open-search";
/** Opens the help drawer. */
export const OPEN_HELP_EVENT = "lomerp:open-help";
