import { Suspense } from "react";
import { ContractsPage } from "@/components/contracts/ContractsPage";

export default function Page() {
  return (
    <Suspense>
      <ContractsPage />
    </Suspense>
  );
}
