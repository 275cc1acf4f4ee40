/** The media library's size text: bytes, whole KB, or MB with one decimal. */
export function fileSizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1_048_576) return `${Math.round(bytes / 1024)} KB`;
  return `${(bytes / 1_048_576).toFixed(1)} MB`;
}

/** The signature tiles count whole KB. */
export function wholeKbText(bytes: number): string {
  return `${Math.round(bytes / 1024)} KB`;
}
