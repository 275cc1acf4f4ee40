import { ContractDetailPage } from "@/components/contracts/ContractDetailPage";

// Exported once under "_"; the local server serves it for every contract id.
export const dynamicParams = false;
export function generateStaticParams() {
  return [{ id: "_" }];
}

export default function Page() {
  return <ContractDetailPage />;
}
