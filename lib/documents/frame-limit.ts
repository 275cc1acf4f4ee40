// Its own module: the download code on every page needs this number, not the frame rule.
/**
 * The most a frame is given of the service's HTML (2 MiB). Far larger pages (Chromium: from about
 * 8 MiB of text before the markup) are fetched from before their policy applies, so a page above
 * this is never framed: it is saved as a file instead.
 */
export const MAX_FRAMED_HTML = 2 * 1024 * 1024;
