import { Suspense } from "react";
import { AccountingPage } from "@/components/accounting/AccountingPage";

export default function Page() {
  return (
    <Suspense>
      <AccountingPage />
    </Suspense>
  );
}
