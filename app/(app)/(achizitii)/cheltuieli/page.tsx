import { Suspense } from "react";
import { ExpensesPage } from "@/components/purchases/ExpensesPage";

export default function Page() {
  return (
    <Suspense>
      <ExpensesPage />
    </Suspense>
  );
}
