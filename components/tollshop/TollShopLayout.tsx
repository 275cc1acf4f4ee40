import type { ReactNode } from "react";
import { ConsentBanner, MarketingScripts } from "./ConsentBanner";

/** Every product's route layout: the page, the cookie banner and the pixels. */
export function TollShopLayout({ children }: { children: ReactNode }) {
  return (
    <>
      {children}
      <ConsentBanner />
      <MarketingScripts />
    </>
  );
}
