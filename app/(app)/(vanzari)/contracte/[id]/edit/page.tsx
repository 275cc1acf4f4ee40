import { Suspense } from "react";
import { ContractEditPage } from "@/components/contracts/ContractEditPage";

export const dynamicParams = false;
export function generateStaticParams() {
  return [{ id: "_" }];
}

export default function Page() {
  return (
    <Suspense>
      <ContractEditPage />
    </Suspense>
  );
}
