import { ColdChainPage } from "@/components/transport/ColdChainPage";

export default function Page() {
  return <ColdChainPage />;
}
