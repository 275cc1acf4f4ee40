/**
 * The remote-signing redirect from the service, or null when it is not an
 * absolute http(s) URL: anything else (javascript:, a relative path) is never
 * given to the window.
 */
export function safeSigningRedirect(value: unknown): string | null {
  if (typeof value !== "string" || !value) return null;
  let url: URL;
  try {
    url = new URL(value);
  } catch {
    return null;
  }
  return url.protocol === "http:" || url.protocol === "https:" ? url.href : null;
}

export const ADES_START_FAILED = "Pornire AdES eșuată.";

/** Starts remote signing and sends the window on; a refused or unsafe answer fails with one text. */
export async function followAdesStart(start: () => Promise<{ redirect_url?: unknown }>, go: (url: string) => void = (url) => window.location.assign(url)): Promise<void> {
  const answer = await start();
  const target = safeSigningRedirect(answer?.redirect_url);
  if (!target) throw new Error(ADES_START_FAILED);
  go(target);
}
