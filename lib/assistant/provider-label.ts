/** The line under an answer that says where it came from; "" for none. */
export function providerLabel(provider: string | null | undefined): string {
  if (!provider || provider === "docs") return "";
  if (provider === "router") return "răspuns intern";
  if (provider === "guardrail") return "informativ";
  return `AI · ${provider}`;
}
