"use client";

import type { TollProductCode } from "@/lib/vignette/records";
import { OrdersAssistant, TollSupportCard } from "./OrdersAssistant";

/** The hero's support line, or the assistant's panel fixed over the page. */
export function TollAssistantArea({ code, locale, part, productName }: { code: TollProductCode; locale: string; part: "card" | "panel"; productName: string }) {
  return part === "card" ? <TollSupportCard locale={locale} /> : <OrdersAssistant code={code} locale={locale} productName={productName} />;
}
