import { Suspense } from "react";
import { BankTransactionsPage } from "@/components/payments/BankTransactionsPage";

export default function Page() {
  return (
    <Suspense>
      <BankTransactionsPage />
    </Suspense>
  );
}
