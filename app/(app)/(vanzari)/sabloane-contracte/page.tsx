import { ContractTemplatesPage } from "@/components/contract-templates/ContractTemplatesPage";

export default function Page() {
  return <ContractTemplatesPage />;
}
