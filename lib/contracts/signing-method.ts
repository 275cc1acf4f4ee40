import type { DefaultSigningMethod } from "@/lib/api/companies";
import type { SignatureAsset } from "@/lib/api/signatures";

export type SigningMethod = "token" | "ades" | "digital" | "manual";
export type ManualMode = "asset" | "draw";

export interface MethodChoice {
  method: SigningMethod;
  manualMode: ManualMode;
}

/** The tab the dialog opens on: the token inside the program, else the remote certificate. */
export function openingChoice(desktop: boolean): MethodChoice {
  return { method: desktop ? "token" : "ades", manualMode: "asset" };
}

/** The company's default, mapped to a tab; it applies only in a browser and only until the user picks a tab. */
export function choiceFromCompanyDefault(
  current: MethodChoice,
  companyDefault: DefaultSigningMethod | string | undefined,
  context: { desktop: boolean; userChose: boolean },
): MethodChoice {
  if (context.desktop || context.userChose || !companyDefault) return current;
  switch (companyDefault) {
    case "ades":
      return { ...current, method: "ades" };
    case "upload":
      return { ...current, method: "digital" };
    case "asset":
      return { method: "manual", manualMode: "asset" };
    case "draw":
      return { method: "manual", manualMode: "draw" };
    default:
      return current;
  }
}

export interface SplitAssets {
  signatures: SignatureAsset[];
  stamps: SignatureAsset[];
  /** The default signature, else the first. */
  signatureId: string | null;
  /** The default stamp, if any. */
  stampId: string | null;
}

export function splitSignatureAssets(assets: readonly SignatureAsset[]): SplitAssets {
  const signatures = assets.filter((a) => a.kind === "signature");
  const stamps = assets.filter((a) => a.kind === "stamp");
  const signature = signatures.find((a) => a.is_default) ?? signatures[0] ?? null;
  const stamp = stamps.find((a) => a.is_default) ?? null;
  return { signatures, stamps, signatureId: signature ? String(signature.id) : null, stampId: stamp ? String(stamp.id) : null };
}

/** A tile's caption: its label, else "Implicit" for the default, else the kind. */
export function assetTileLabel(asset: Pick<SignatureAsset, "label" | "is_default" | "kind">): string {
  if (asset.label) return asset.label;
  if (asset.is_default) return "Implicit";
  return asset.kind;
}
