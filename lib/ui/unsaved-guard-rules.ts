export interface GuardedClick {
  defaultPrevented: boolean;
  button: number;
  metaKey: boolean;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

export interface GuardedLink {
  href: string | null;
  target: string | null;
  download: boolean;
}

export interface PendingNavigation {
  path: string;
  query: string;
  hash: string;
}

/**
 * Whether a link click would leave the page with unsaved edits: same-origin targets whose path or
 * query differ from the current address. Answers the target to keep as pending, or nothing.
 */
export function navigationToGuard(click: GuardedClick, link: GuardedLink | null, current: string): PendingNavigation | undefined {
  if (click.defaultPrevented || click.button !== 0) return undefined;
  if (click.metaKey || click.ctrlKey || click.shiftKey || click.altKey) return undefined;
  if (!link || link.href === null || link.href === "") return undefined;
  if (link.href.startsWith("#") || link.target === "_blank" || link.download) return undefined;
  let here: URL;
  let target: URL;
  try {
    here = new URL(current);
    target = new URL(link.href, here);
  } catch {
    return undefined;
  }
  if (target.origin !== here.origin) return undefined;
  if (target.pathname === here.pathname && target.search === here.search) return undefined;
  return { path: target.pathname, query: target.search, hash: target.hash };
}
