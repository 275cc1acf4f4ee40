/** The labour registry's own web application; a build-time setting. */
export function regesWebUrl(): string {
  return process.env.NEXT_PUBLIC_REGES_WEB_URL || "https://reges.inspectiamuncii.ro/";
}

/** An example token address of the registry's test interface, shown as a placeholder only. */
export const REGES_TOKEN_URL_EXAMPLE = "https://api-test.reges.inspectiamuncii.ro/oauth/token";

/** The preview message, indented by two spaces. */
export function previewText(message: unknown): string {
  return JSON.stringify(message, null, 2);
}
