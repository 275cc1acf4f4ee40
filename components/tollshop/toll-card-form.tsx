"use client";

import { lazy, Suspense } from "react";
import type { CardPaymentFormProps } from "@/components/portal/CardPaymentForm";

// The card provider's elements are heavy: they come when a payment is prepared, not with the page.
const CardPaymentForm = lazy(() => import("@/components/portal/CardPaymentForm").then((m) => ({ default: m.CardPaymentForm })));

export const TOLL_CARD_APPEARANCE: NonNullable<CardPaymentFormProps["appearance"]> = {
  theme: "stripe",
  variables: {
    colorPrimary: "#4f46e5",
    colorText: "#0f172a",
    borderRadius: "12px",
    spacingUnit: "4px",
    fontFamily: "system-ui, -apple-system, 'Segoe UI', Roboto, sans-serif",
  },
};

export const TOLL_PAYMENT_METHODS = ["card", "apple_pay", "google_pay", "link", "revolut_pay", "paypal"];

/** The shop's card form: express checkout, accordion, the shop's method order and look. */
export function TollCardForm(props: CardPaymentFormProps) {
  return (
    <Suspense fallback={<div aria-busy className="h-40 animate-pulse rounded-xl bg-slate-100" />}>
      <CardPaymentForm expressCheckout layout="accordion" paymentMethodOrder={TOLL_PAYMENT_METHODS} appearance={TOLL_CARD_APPEARANCE} {...props} />
    </Suspense>
  );
}
