import { ImageResponse } from "next/og";
import { tollDictionary } from "@/lib/vignette/toll-dictionary";
import type { TollProductCode } from "@/lib/vignette/records";

const COLOURS: Record<TollProductCode, [string, string, string]> = {
  BG: ["#ffffff", "#00966E", "#D62612"],
  RO: ["#002B7F", "#FCD116", "#CE1126"],
  POD: ["#002B7F", "#FCD116", "#CE1126"],
};

/** The product's 1200 × 630 share picture. */
export function tollShareImage(code: TollProductCode): ImageResponse {
  // The bundled face of the picture renderer covers plain Latin only, so the picture speaks English.
  const t = tollDictionary("en", code);
  const [a, b, c] = COLOURS[code];
  const bands = code === "BG" ? "column" : "row";
  return new ImageResponse(
    (
      <div style={{ width: "100%", height: "100%", display: "flex", flexDirection: "column", justifyContent: "space-between", padding: 72, background: "#0f172a", color: "white" }}>
        <div style={{ display: "flex", alignItems: "center", gap: 24 }}>
          <div style={{ display: "flex", flexDirection: bands, width: 150, height: 100, border: "2px solid #334155" }}>
            <div style={{ flex: 1, background: a }} />
            <div style={{ flex: 1, background: b }} />
            <div style={{ flex: 1, background: c }} />
          </div>
          <div style={{ fontSize: 40, fontWeight: 700 }}>LOM TOLL</div>
        </div>
        <div style={{ display: "flex", flexDirection: "column" }}>
          <div style={{ fontSize: 72, fontWeight: 800 }}>{t.productName}</div>
          <div style={{ fontSize: 36, color: "#a5b4fc", marginTop: 16 }}>{t.heroPricePill}</div>
        </div>
      </div>
    ),
    { width: 1200, height: 630 },
  );
}
